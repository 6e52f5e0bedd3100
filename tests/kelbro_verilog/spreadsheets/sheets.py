"""Writes the spreadsheets behind the sheet_* cases of kelbro_verilog as .xlsx
files, the way a user keeps the microcode table: typed cells (numbers as
numbers), formulas, wrapped text. Usage: sheets.py FOLDER (needs openpyxl).

Each sheet is the base table with one change that real sheets bring, and is
exported to CSV by make_fixtures.sh."""
import sys

import openpyxl

HEADER = ["Mnemonic", "Mode", "Opcode", "Clks", "Notes"] + [None] * 8 + ["Step", "ALU", "BUS", "WR"]


def row(mnemonic=None, mode=None, opcode=None, clocks=None, note=None, step=None, alu=None,
        bus=None, wr=None):
    return [mnemonic, mode, opcode, clocks, note] + [None] * 8 + [step, alu, bus, wr]


def base():
    return [
        list(HEADER),
        row("Defaults", alu="PASS", bus="IDLE", wr="R"),
        row("LDA", "IMM", "$A9", 2, "load immediate", 0, bus="PC"),
        row(step=1, alu="PASS", bus="DB"),
        row("ADC", "Z-PAGE", "65", 3, "add with carry", 0, bus="PC"),
        row(step=1, bus="ADL"),
        row(step=2, alu="ADD", bus="DB"),
        row("STA", "ABS", "8D", 4, None, 0, bus="PC"),
        row(step=1, bus="PC"),
        row(step=2, bus="ADL"),
        row(step=3, bus="DB", wr="W"),
    ]


def changed(at, **cells):
    """The base table with cells of row `at` (0-based) replaced."""
    rows = base()
    columns = {"mnemonic": 0, "mode": 1, "opcode": 2, "clocks": 3, "note": 4, "step": 13,
               "alu": 14, "bus": 15, "wr": 16}
    for name, value in cells.items():
        rows[at][columns[name]] = value
    return rows


def with_separators():
    rows = base()
    return rows[:4] + [[None] * 17, row(note="add group follows")] + rows[4:7] + [[None] * 17] + rows[7:]


SHEETS = {
    "base": base(),
    "doubled_quote": changed(4, note='adds "M" to A', mode='Z-PAGE "ZP"'),
    "line_break_in_note": changed(6, note="adds the operand\nand the carry"),
    "line_break_in_header": changed(0, alu="ALU\nOP"),
    "long_description": changed(4, note="add with carry: " + "the operand is added to A. " * 22),
    "wide_used_range": base() + [["end"]],
    "step_formula_error": changed(6, step="=#REF!"),
    "step_formula": changed(6, step="=N6+1"),
    "step_text": changed(6, step="S2"),
    "step_empty": changed(6, step=None),
    "separator_rows": with_separators(),
    "control_character": changed(4, mnemonic="AD\rC"),
    "semicolons": base(),
    "no_break_space": changed(6, alu="ADD\u00a0"),
}


def main():
    folder = sys.argv[1]
    for name, rows in SHEETS.items():
        book = openpyxl.Workbook()
        sheet = book.active
        for cells in rows:
            sheet.append(cells)
        if name == "wide_used_range":
            sheet.cell(row=len(rows) + 1, column=400, value="far away")  # after the end row
        book.save(f"{folder}/{name}.xlsx")


main()
