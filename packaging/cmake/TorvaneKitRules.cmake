# The build rules of the Torvane-6502 design tools, each an
# add_custom_command with every file it reads in DEPENDS and its outputs in
# OUTPUT, and a target of the caller's name (TARGET) or of the output's
# that others may depend on.
#
#   torvane_microcode_rom(<output> TABLE <table.csv> [CODES <file>]
#                         [NOTICE <file>] [VHDL] [LOCKED] [FATAL_WARNINGS]
#                         [TARGET <name>])
#     The control ROM of the table, in VHDL with VHDL. The codes file is an input the run also
#     updates: a hand edit rebuilds the ROM, an unchanged file rebuilds
#     nothing. Without LOCKED, a codes file that does not exist yet is made
#     when the project is configured, so that the build can depend on it.
#
#   torvane_fill_rom(<model.vhd> IMAGE <image> [OUTPUT <file>]
#                    [FATAL_WARNINGS] [TARGET <name>])
#     The model filled from the image: into OUTPUT, or in place, with a
#     stamp in the build folder as the rule's output.
#
# Relative inputs are taken from the current source folder, relative
# outputs are put in the current build folder.
include_guard(GLOBAL)
set(_torvane_run_script "${CMAKE_CURRENT_LIST_DIR}/TorvaneKitRun.cmake")

# _torvane_check(<rule> <what> <required> <given>): stops the configure on
# arguments the rule does not know, or without the one it needs.
function(_torvane_check rule what required given)
  if(ARGN)
    message(FATAL_ERROR "${rule}(${what}): unknown arguments ${ARGN}.")
  endif()
  if(NOT given)
    message(FATAL_ERROR "${rule}(${what}): ${required} is missing.")
  endif()
endfunction()

# _torvane_add_target(<output> <given name>): the rule's target, of the
# name given or, without one, of the output's.
function(_torvane_add_target output given)
  set(target "${given}")
  if(NOT target)
    get_filename_component(name "${output}" NAME)
    string(MAKE_C_IDENTIFIER "torvane_${name}" target)
  endif()
  add_custom_target(${target} ALL DEPENDS "${output}")
endfunction()

function(torvane_microcode_rom output)
  cmake_parse_arguments(PARSE_ARGV 1 arg "VHDL;LOCKED;FATAL_WARNINGS" "TABLE;CODES;NOTICE;TARGET" "")
  _torvane_check(torvane_microcode_rom "${output}" "TABLE <table.csv>" "${arg_TABLE}"
                 ${arg_UNPARSED_ARGUMENTS})
  # kelbro_verilog runs in the source folder with the names as given, so
  # that the codes file's heading names the table as the project does.
  set(here "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(output "${output}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  get_filename_component(table "${arg_TABLE}" ABSOLUTE BASE_DIR "${here}")
  get_target_property(program TorvaneKit::kelbro_verilog IMPORTED_LOCATION)
  set(arguments)
  if(arg_VHDL)
    list(APPEND arguments --vhdl)
  endif()
  set(depends "${table}")
  if(arg_CODES)
    get_filename_component(codes "${arg_CODES}" ABSOLUTE BASE_DIR "${here}")
    list(APPEND arguments --codes "${arg_CODES}")
    if(NOT EXISTS "${codes}" AND NOT arg_LOCKED)
      execute_process(COMMAND "${program}" --codes "${arg_CODES}" "${arg_TABLE}" OUTPUT_QUIET
                      WORKING_DIRECTORY "${here}")
    endif()
    if(EXISTS "${codes}")
      list(APPEND depends "${codes}")
    endif()
  endif()
  if(arg_NOTICE)
    get_filename_component(notice "${arg_NOTICE}" ABSOLUTE BASE_DIR "${here}")
    list(APPEND arguments --notice "${arg_NOTICE}")
    list(APPEND depends "${notice}")
  endif()
  if(arg_LOCKED)
    list(APPEND arguments --locked)
  endif()
  if(arg_FATAL_WARNINGS)
    list(APPEND arguments --fatal-warnings)
  endif()
  list(APPEND arguments "${arg_TABLE}")
  string(JOIN "|" joined ${arguments})
  add_custom_command(OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=${program}" "-DARGUMENTS=${joined}" "-DOUTPUT=${output}"
            -P "${_torvane_run_script}"
    DEPENDS ${depends} "${program}"
    WORKING_DIRECTORY "${here}"
    COMMENT "kelbro_verilog ${arg_TABLE} > ${output}"
    VERBATIM)
  _torvane_add_target("${output}" "${arg_TARGET}")
endfunction()

function(torvane_fill_rom model)
  cmake_parse_arguments(PARSE_ARGV 1 arg "FATAL_WARNINGS" "IMAGE;OUTPUT;TARGET" "")
  _torvane_check(torvane_fill_rom "${model}" "IMAGE <image>" "${arg_IMAGE}"
                 ${arg_UNPARSED_ARGUMENTS})
  get_filename_component(model "${model}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(image "${arg_IMAGE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_target_property(program TorvaneKit::trelm IMPORTED_LOCATION)
  set(options)
  if(arg_FATAL_WARNINGS)
    set(options --fatal-warnings)
  endif()
  if(arg_OUTPUT)
    get_filename_component(output "${arg_OUTPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    add_custom_command(OUTPUT "${output}"
      COMMAND "${program}" ${options} "${image}" "${model}" "${output}"
      DEPENDS "${image}" "${model}" "${program}"
      COMMENT "trelm ${arg_IMAGE} ${model} ${output}"
      VERBATIM)
  else()
    # In place: the model is both what the rule reads and what it writes, so
    # a stamp touched after the fill is the rule's output.
    get_filename_component(name "${model}" NAME)
    set(output "${CMAKE_CURRENT_BINARY_DIR}/${name}.filled")
    add_custom_command(OUTPUT "${output}"
      COMMAND "${program}" ${options} "${image}" "${model}"
      COMMAND "${CMAKE_COMMAND}" -E touch "${output}"
      DEPENDS "${image}" "${model}" "${program}"
      COMMENT "trelm ${arg_IMAGE} ${model}"
      VERBATIM)
  endif()
  _torvane_add_target("${output}" "${arg_TARGET}")
endfunction()
