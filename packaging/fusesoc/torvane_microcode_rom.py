"""FuseSoC generator: the control ROM of a microcode table, in Verilog or
(parameter vhdl: true) in VHDL."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import torvane_fusesoc as kit  # noqa: E402


def main():
    config = kit.read_config(sys.argv)
    table = kit.parameter(config, "table", required=True)
    vhdl = bool(kit.parameter(config, "vhdl", default=False))
    output = kit.parameter(config, "output", default="mc_rom.vhd" if vhdl else "mc_rom.v")
    command = [kit.program("kelbro_verilog")] + (["--vhdl"] if vhdl else [])
    codes = kit.parameter(config, "codes")
    if codes:
        command += ["--codes", codes]
    notice = kit.parameter(config, "notice")
    if notice:
        command += ["--notice", notice]
    # The names as the core gives them, from its folder, so that the codes
    # file's heading names the table as the core does.
    kit.run_to_file(command + [table], os.path.abspath(output), config["files_root"])
    kit.write_core(config, output, "vhdlSource" if vhdl else "verilogSource")


if __name__ == "__main__":
    main()
