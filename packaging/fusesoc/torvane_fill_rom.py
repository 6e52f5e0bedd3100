"""FuseSoC generator: a VHDL ROM model filled from a binary image."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import torvane_fusesoc as kit  # noqa: E402


def main():
    config = kit.read_config(sys.argv)
    image = kit.in_files_root(config, kit.parameter(config, "image", required=True))
    model = kit.in_files_root(config, kit.parameter(config, "model", required=True))
    output = kit.parameter(config, "output", default=os.path.basename(model))
    kit.run([kit.program("trelm"), image, model, output])
    kit.write_core(config, output, "vhdlSource")


if __name__ == "__main__":
    main()
