"""What the two generators of torvane_kit.core share: reading FuseSoC's
generator file (gapi 1.0), finding the kit's programs, running one and
writing the core of the files it made."""
import os
import subprocess
import sys

import yaml

HERE = os.path.dirname(os.path.abspath(__file__))


def read_config(argv):
    """The generator file FuseSoC names as the only argument."""
    if len(argv) != 2:
        sys.exit("usage: %s GENERATOR_FILE.yml" % os.path.basename(argv[0]))
    with open(argv[1], encoding="utf-8") as f:
        config = yaml.safe_load(f)
    if str(config.get("gapi")) != "1.0":
        sys.exit("torvane generator: gapi %s is not 1.0" % config.get("gapi"))
    return config


def program(name):
    """The installed program beside this folder (share/torvane-kit/fusesoc
    is three folders below the prefix), else the one on PATH."""
    installed = os.path.join(HERE, "..", "..", "..", "bin", name)
    return installed if os.access(installed, os.X_OK) else name


def parameter(config, name, required=False, default=None):
    value = (config.get("parameters") or {}).get(name, default)
    if required and not value:
        sys.exit("torvane generator: the parameter %s is missing" % name)
    return value


def in_files_root(config, path):
    return path if os.path.isabs(path) else os.path.join(config["files_root"], path)


def run(command, cwd=None):
    """Runs the kit's program; its messages reach the user as they stand."""
    status = subprocess.run(command, check=False, cwd=cwd).returncode
    if status != 0:
        sys.exit(status)


def run_to_file(command, output, cwd):
    """Runs the program with its standard output in `output`, which gets it
    only when the run succeeded."""
    staged = output + ".new"
    with open(staged, "wb") as out:
        status = subprocess.run(command, check=False, cwd=cwd, stdout=out).returncode
    if status != 0:
        os.remove(staged)
        sys.exit(status)
    os.replace(staged, output)


def write_core(config, file_name, file_type):
    """The core of the generated file, in the working folder FuseSoC gave."""
    with open("generated.core", "w", encoding="utf-8") as f:
        f.write("CAPI=2:\n")
        f.write("name: %s\n" % config["vlnv"])
        f.write("filesets:\n  rtl:\n    files:\n      - %s\n" % file_name)
        f.write("    file_type: %s\n" % file_type)
        f.write("targets:\n  default:\n    filesets: [rtl]\n")
