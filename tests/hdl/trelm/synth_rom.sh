#!/usr/bin/env bash
# Synthesizes VHDL ROMs that trelm fills and reads the netlists back:
#   synth_rom.sh TRELM EXAMPLE_BOOT_ROM [planted]
# The example boot ROM entity with a full 1 KiB image, and ROMs of 10
# address bits in templates written here, filled with 1024 words of 24 and
# of 32 bits in both byte orders, each go through `ghdl --synth`; GHDL then
# simulates the netlist, and every address must return the image's word.
# With "planted", one data digit of each filled file is flipped first, and
# every read-back must notice it: the check of the checker.
set -u
trelm=$(realpath "$1")
boot_rom=$(realpath "$2")
planted=${3:-}
command -v ghdl > /dev/null || { echo "FAIL: ghdl is not installed"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# testbench ENTITY ADDRESS_BITS WORD_BYTES BIG_ENDIAN: reads image.bin word
# by word and compares every address of ENTITY with it.
testbench() {
  cat << EOF_TB
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity tb is
end tb;

architecture sim of tb is
  constant WORD_BYTES : natural := $3;
  type byte_file is file of character;
  signal addr : std_logic_vector($2 - 1 downto 0);
  signal data : std_logic_vector(8 * WORD_BYTES - 1 downto 0);
begin
  dut : entity work.$1 port map (addr => addr, data => data);

  check : process
    file bytes : byte_file open read_mode is "image.bin";
    variable byte : character;
    variable expected : std_logic_vector(8 * WORD_BYTES - 1 downto 0);
    variable at, count : natural := 0;
  begin
    while not endfile(bytes) loop
      for i in 0 to WORD_BYTES - 1 loop
        read(bytes, byte);
        at := i;
        if $4 then
          at := WORD_BYTES - 1 - i;
        end if;
        expected(8 * at + 7 downto 8 * at) := std_logic_vector(to_unsigned(character'pos(byte), 8));
      end loop;
      addr <= std_logic_vector(to_unsigned(count, addr'length));
      wait for 1 ns;
      assert data = expected
        report "address " & integer'image(count) & " differs from the image" severity failure;
      count := count + 1;
    end loop;
    report "checked " & integer'image(count) & " words";
    wait;
  end process;
end sim;
EOF_TB
}

# check NAME ENTITY FILE ADDRESS_BITS WORD_BYTES BIG_ENDIAN: fills FILE from
# image.bin, synthesizes ENTITY and simulates its netlist.
check() {
  local name=$1 entity=$2 file
  file=$(basename "$3")
  mkdir "$name"
  cp image.bin "$3" "$name/"  # filled as a copy: the original stays as it is
  (
    cd "$name" || exit 1
    out=$("$trelm" image.bin "$file" 2>&1) || { echo "trelm: $out"; exit 1; }
    if [ "$planted" = planted ]; then
      sed -i '0,/ =>  data <= "0/s// =>  data <= "1/' "$file"
    fi
    ghdl --synth --std=08 "$file" -e "$entity" > netlist.vhd 2> synth.log ||
      { cat synth.log; echo "ghdl --synth failed"; exit 1; }
    testbench "$entity" "$4" "$5" "$6" > tb.vhd
    ghdl -a --std=08 netlist.vhd tb.vhd && ghdl -e --std=08 tb &&
      ghdl -r --std=08 tb > run.log 2>&1 || { [ "$planted" = planted ] || tail -3 run.log; exit 2; }
    grep -q "checked $((1 << $4)) words" run.log || { tail -3 run.log; exit 2; }
  )
  local status=$?
  if [ "$planted" = planted ]; then
    [ $status = 2 ] || fail "$name: a flipped data digit went unnoticed through synthesis"
  elif [ $status != 0 ]; then
    fail "$name: the netlist does not read back the image"
  fi
}

head -c 1024 /dev/urandom > image.bin
check boot_rom boot_rom "$boot_rom" 10 1 true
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
    check "rom$bits$order" "rom$bits$order" "rom$bits$order.vhd" 10 $((bits / 8)) $big
  done
done
if [ $failed = 0 ]; then
  if [ "$planted" = planted ]; then
    echo "PASS: a flipped data digit was noticed in all 5 netlists"
  else
    echo "PASS: 5 synthesized ROMs read back their images at every address"
  fi
fi
exit $failed
