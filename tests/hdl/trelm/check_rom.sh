#!/usr/bin/env bash
# Checks VHDL ROMs that trelm fills with GHDL, every address read back by
# rom_tb.vhd:   check_rom.sh TRELM EXAMPLE_BOOT_ROM [synth [planted]]
# Without "synth": rom.vhd is filled in place from a 511-byte image (256
# little-endian words of 16 bits, the last one partial) and simulated.
# With "synth": the example boot ROM entity with a full 1 KiB image, and
# ROMs of 10 address bits filled with 1024 words of 24 and of 32 bits in
# both byte orders, each go through `ghdl --synth`, and their netlists are
# simulated. With "planted", one data digit of the boot ROM is flipped
# after the fill, and the read-back must notice it: the check of the
# checker.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../lib.sh"
trelm=$(realpath "$1")
boot_rom=$(realpath "$2")
mode=${3:-}
planted=${4:-}
command -v ghdl > /dev/null || die "ghdl is not installed"
cd "$scratch"

# read_back NAME ENTITY DESIGN ADDRESS_BITS WORD_BYTES BIG_ENDIAN WORDS: in
# folder NAME, simulates DESIGN with the test bench against ENTITY; status
# 2 when a word differs.
read_back() {
  local entity=$2 design=$3
  (
    cd "$1" || exit 1
    sed "s/entity work\.rom /entity work.$entity /" "$here/rom_tb.vhd" > rom_tb.vhd
    ghdl -a --std=08 "$design" rom_tb.vhd && ghdl -e --std=08 rom_tb || exit 1
    ghdl -r --std=08 rom_tb -gADDRESS_BITS="$4" -gWORD_BYTES="$5" -gBIG_ENDIAN="$6" \
      -gWORDS="$7" > run.log 2>&1 || exit 2
    grep -q "checked $7 words" run.log || exit 2
  )
}

if [ "$mode" != synth ]; then
  mkdir sim
  cp "$here/rom.vhd" sim/
  for ((i = 0; i < 511; i++)); do
    printf "\\$(printf %03o $(((i * 37 + i / 256 * 101 + 11) % 256)))"
  done > sim/image.bin
  out=$(cd sim && "$trelm" image.bin rom.vhd) || die "trelm: $out"
  lines=$(grep -c '^      when "[01]\{8\}" =>  data <= "[01]\{16\}";  -- ' sim/rom.vhd)
  [ "$lines" = 256 ] || die "$lines table lines, expected 256"
  read_back sim rom rom.vhd 8 2 false 256 || { tail -3 sim/run.log; die "the simulation does not read back the image"; }
  echo "PASS: 256 words of the filled ROM read back"
  finish
fi

# synthesized NAME ENTITY TEMPLATE ADDRESS_BITS WORD_BYTES BIG_ENDIAN
# [planted]: fills a copy of TEMPLATE from image.bin, synthesizes ENTITY
# and reads its netlist back.
synthesized() {
  local name=$1 entity=$2 file
  file=$(basename "$3")
  mkdir "$name"
  cp image.bin "$3" "$name/"  # filled as a copy: the original stays as it is
  out=$(cd "$name" && "$trelm" image.bin "$file" 2>&1) || { fail "$name: trelm: $out"; return; }
  [ "${7:-}" = planted ] && sed -i '0,/ =>  data <= "0/s// =>  data <= "1/' "$name/$file"
  (cd "$name" && ghdl --synth --std=08 "$file" -e "$entity" > netlist.vhd 2> synth.log) ||
    { cat "$name/synth.log"; fail "$name: ghdl --synth failed"; return; }
  local status=0
  read_back "$name" "$entity" netlist.vhd "$4" "$5" "$6" $((1 << $4)) || status=$?
  if [ "${7:-}" = planted ]; then
    [ $status = 2 ] || fail "$name: a flipped data digit went unnoticed through synthesis"
  elif [ $status != 0 ]; then
    tail -3 "$name/run.log"
    fail "$name: the netlist does not read back the image"
  fi
}

head -c 1024 /dev/urandom > image.bin
if [ "$planted" = planted ]; then
  synthesized boot_rom boot_rom "$boot_rom" 10 1 true planted
  [ $failed = 0 ] && echo "PASS: a flipped data digit was noticed in the synthesized boot ROM"
  finish
fi
synthesized boot_rom boot_rom "$boot_rom" 10 1 true
for bits in 24 32; do
  head -c $((1024 * bits / 8)) /dev/urandom > image.bin
  for order in big little; do
    cat > "rom$bits$order.vhd" << EOF_ROM
library ieee;
use ieee.std_logic_1164.all;

entity rom$bits$order is
  port (
    addr : in  std_logic_vector(9 downto 0);
    data : out std_logic_vector($((bits - 1)) downto 0));
end rom$bits$order;

architecture table of rom$bits$order is
begin
  --addrbits 10
  --databits $bits
  --$order-endian
  process (addr)
  begin
    case addr is
      --start_of_rom
      --end_of_rom
      when others => data <= (others => 'X');
    end case;
  end process;
end table;
EOF_ROM
    big=false
    [ $order = big ] && big=true
    synthesized "rom$bits$order" "rom$bits$order" "rom$bits$order.vhd" 10 $((bits / 8)) $big
  done
done
[ $failed = 0 ] && echo "PASS: 5 synthesized ROMs read back their images at every address"
finish
