// the testbench of the last good run
