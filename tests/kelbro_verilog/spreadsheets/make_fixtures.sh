#!/usr/bin/env bash
# Regenerates the sheet_* cases of kelbro_verilog from real spreadsheets:
# sheets.py writes them as .xlsx, LibreOffice (headless) and gnumeric's
# ssconvert export them as CSV into tests/kelbro_verilog/cases/sheet_*/in/,
# and the built kelbro_verilog writes each case's expected output, for a
# reviewer to read in the diff. The exports are committed, so the tests
# need no spreadsheet program.
#   make_fixtures.sh KELBRO_VERILOG
# Needs: libreoffice-calc-nogui, gnumeric, python3-openpyxl (Debian).
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../lib.sh"
set -e
kelbro=$(realpath "$1")
cases=$here/../cases
work=$scratch
/usr/bin/python3 "$here/sheets.py" "$work"

# LibreOffice's CSV filter options: separator, quote, UTF-8, first line,
# then quote all text cells, detect numbers, save as shown, save formulas.
libreoffice_csv() {  # SHEET OUT [SEPARATOR [QUOTE_ALL [FORMULAS]]]
  local options="${3:-44},34,76,1,,0,${4:-false},true,true,${5:-false},false"
  soffice --headless --convert-to "csv:Text - txt - csv (StarCalc):$options" \
    --outdir "$work/lo" "$work/$1.xlsx" > /dev/null 2>&1
  mv "$work/lo/$1.csv" "$2"
}
gnumeric_csv() { ssconvert "$work/$1.xlsx" "$2" 2> /dev/null; }
gnumeric_always_quoted_crlf() {
  ssconvert --export-type=Gnumeric_stf:stf_assistant \
    -O 'separator=, quoting-mode=always eol=windows' "$work/$1.xlsx" "$2" 2> /dev/null
}
# Excel's "CSV UTF-8": a byte-order mark and CR LF line ends.
excel_utf8() {
  libreoffice_csv "$1" "$work/plain.csv"
  { printf '\xef\xbb\xbf'; sed 's/$/\r/' "$work/plain.csv"; } > "$2"
}

# case NAME EXPORTER SHEET [EXPORTER ARGS...]
case_from() {
  local name=$1 exporter=$2 sheet=$3
  shift 3
  local dir=$cases/sheet_$name
  rm -rf "$dir"
  mkdir -p "$dir/in"
  "$exporter" "$sheet" "$dir/in/table.csv" "$@"
  echo table.csv > "$dir/args"
  local status=0
  (cd "$dir/in" && "$kelbro" table.csv) > "$dir/stdout" || status=$?
  [ "$status" = 0 ] || echo "$status" > "$dir/status"
  echo "sheet_$name: status $status, $(wc -l < "$dir/stdout") lines"
}

case_from base_libreoffice libreoffice_csv base
case_from base_libreoffice_quoted libreoffice_csv base 44 true
case_from base_gnumeric gnumeric_csv base
case_from base_gnumeric_always_quoted_crlf gnumeric_always_quoted_crlf base
case_from base_excel_utf8 excel_utf8 base
case_from doubled_quote libreoffice_csv doubled_quote
case_from line_break_in_note libreoffice_csv line_break_in_note
case_from line_break_in_header gnumeric_csv line_break_in_header
case_from long_description libreoffice_csv long_description
case_from wide_used_range gnumeric_always_quoted_crlf wide_used_range
case_from step_formula_error libreoffice_csv step_formula_error
case_from step_formula libreoffice_csv step_formula 44 false true
case_from step_text libreoffice_csv step_text
case_from step_empty libreoffice_csv step_empty
case_from separator_rows libreoffice_csv separator_rows
case_from control_character libreoffice_csv control_character
case_from semicolons libreoffice_csv semicolons 59
case_from no_break_space gnumeric_csv no_break_space
