-- Self-checking testbench of mc_rom, written by kelbro_verilog from table.csv.
-- It drives all 2048 addresses {opcode, step}, compares every field with
-- the value the table gives it there, prints the first 10 mismatches and
-- their count, and fails when there is one.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
use std.textio.all;

entity tb_mc_rom is
end entity tb_mc_rom;

architecture check of tb_mc_rom is
  signal opcode : std_logic_vector(7 downto 0);
  signal step   : std_logic_vector(2 downto 0);
  signal got_ALU : std_logic;

  subtype word is std_logic_vector(0 downto 0);  -- every field's code, the first field on top
  type words is array (0 to 2047) of word;

  function expected_words return words is
    variable w : words := (others => "0");
  begin
    return w;
  end function expected_words;

  constant EXPECTED : words := expected_words;

  function vec(bit_value : std_logic) return std_logic_vector is
    variable v : std_logic_vector(0 downto 0);
  begin
    v(0) := bit_value;
    return v;
  end function vec;

  function bits(v : std_logic_vector) return string is
    constant LETTERS : string(1 to 9) := "UX01ZWLH-";
    variable s : string(1 to v'length);
    variable k : positive := 1;
  begin
    for i in v'range loop
      s(k) := LETTERS(std_logic'pos(v(i)) + 1);
      k := k + 1;
    end loop;
    return s;
  end function bits;

  function hex(n : natural; digits : positive) return string is
    constant DIGIT_LETTERS : string(1 to 16) := "0123456789ABCDEF";
    variable s : string(1 to digits);
    variable rest : natural := n;
  begin
    for i in digits downto 1 loop
      s(i) := DIGIT_LETTERS(rest mod 16 + 1);
      rest := rest / 16;
    end loop;
    return s;
  end function hex;

  function name_of_ALU(code : std_logic_vector) return string is
  begin
    if code = "0" then return "PASS"; end if;
    return "?";
  end function name_of_ALU;

begin
  rom : entity work.mc_rom port map (opcode => opcode, step => step,
                                    ALU => got_ALU);

  sweep : process
    variable mismatches : natural := 0;
    variable text_line : line;

    procedure check(address : natural; field, want_name, got_name : string;
                    want, got : std_logic_vector) is
    begin
      if got /= want then
        mismatches := mismatches + 1;
        if mismatches <= 10 then
          write(text_line, "mismatch: address 0x" & hex(address, 3) & " (opcode $" &
                hex(address / 8, 2) & ", step " & integer'image(address mod 8) & ") " &
                field & " expected " & want_name & " (" & bits(want) & ") got " &
                got_name & " (" & bits(got) & ")");
          writeline(output, text_line);
        end if;
      end if;
    end procedure check;
  begin
    for address in 0 to 2047 loop
      opcode <= std_logic_vector(to_unsigned(address / 8, 8));
      step <= std_logic_vector(to_unsigned(address mod 8, 3));
      wait for 1 ns;
      check(address, "ALU", name_of_ALU(EXPECTED(address)(0 downto 0)), name_of_ALU(vec(got_ALU)),
            EXPECTED(address)(0 downto 0), vec(got_ALU));
    end loop;
    if mismatches = 1 then
      write(text_line, string'("mc_rom: 2048 addresses checked, 1 mismatch"));
    else
      write(text_line, "mc_rom: 2048 addresses checked, " & integer'image(mismatches) &
                       " mismatches");
    end if;
    writeline(output, text_line);
    assert mismatches = 0 report "mc_rom differs from its table" severity failure;
    wait;
  end process sweep;
end architecture check;
