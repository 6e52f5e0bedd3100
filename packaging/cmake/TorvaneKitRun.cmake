# Runs kelbro_verilog for torvane_microcode_rom(): cmake -DPROGRAM=...
# -DARGUMENTS=a|b|... -DOUTPUT=... -P TorvaneKitRun.cmake. The Verilog goes
# to OUTPUT only when the run succeeded (a failed one leaves the old ROM,
# and its message stays on standard error), and OUTPUT is touched after
# the run, so that it is newer than a codes file the run has just written.
string(REPLACE "|" ";" arguments "${ARGUMENTS}")
execute_process(COMMAND "${PROGRAM}" ${arguments} OUTPUT_FILE "${OUTPUT}.new"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}.new")
  message(FATAL_ERROR "kelbro_verilog failed (exit status ${status}); ${OUTPUT} is as it was.")
endif()
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
file(TOUCH "${OUTPUT}")
