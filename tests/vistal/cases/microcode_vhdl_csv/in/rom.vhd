------------------------------------------------------------------------------
------------------------------------------------------------------------------
--  Torvane-6502 Design Kit
--  VHDL Torvane-6502 Core
--  Copyright (c) the contributors to the Torvane-6502 project
--
--
--  Torvane-6502 Open Hardware Licence
--  TERMS AND CONDITIONS FOR USE, COPYING, DISTRIBUTION, AND MODIFICATION
--
--  1.  You may use, copy and distribute this core, in source form or
--      built into hardware, for any purpose and free of charge.
--  2.  You may modify this core and distribute the result under these
--      same terms, provided that it is clearly marked as modified.
--  3.  Every copy in source form keeps this notice, unchanged, at the
--      top of each of its files.
--  4.  The name of the project may not be used to promote a product
--      built with this core without prior written permission.
--  5.  This core is provided as is, without warranty of any kind; no
--      contributor is liable for any damage arising from its use.
--
------------------------------------------------------------------------------
------------------------------------------------------------------------------
--
------------------------------------------------------------------------------
--  Microcode VHDL file for 6502 CPU.  Created by kelbro_verilog.exe
------------------------------------------------------------------------------

------------------------------------------------------------------------------
------------------------------------------------------------------------------
library ieee;
use ieee.std_logic_1164.all;

entity ALU_rom is
  port (
    addr : in  std_logic_vector(10 downto 0);
    ALU  : out std_logic_vector(1 downto 0));
end entity ALU_rom;

architecture table of ALU_rom is
  constant ALU_MC_PASS                 : std_logic_vector(1 downto 0) := "00";
  constant ALU_MC_LOAD                 : std_logic_vector(1 downto 0) := "01";
  constant ALU_MC_ADD                  : std_logic_vector(1 downto 0) := "10";
begin
  process (addr)
  begin
    case addr is
      when "10101001001" => ALU <= ALU_MC_LOAD;
      when "10000001000" => ALU <= ALU_MC_ADD;
      when others        => ALU <= ALU_MC_PASS;
    end case;
  end process;
end architecture table;

------------------------------------------------------------------------------
------------------------------------------------------------------------------
library ieee;
use ieee.std_logic_1164.all;

entity mc_rom is
  port (
    opcode : in  std_logic_vector(7 downto 0);
    step   : in  std_logic_vector(2 downto 0);
    ALU    : out std_logic_vector(1 downto 0));
end entity mc_rom;

architecture structure of mc_rom is
  signal addr : std_logic_vector(10 downto 0);
begin
  addr <= opcode & step;

  U00 : entity work.ALU_rom port map (addr => addr, ALU => ALU);
end architecture structure;

------------------------------------------------------------------------------
------------------------------------------------------------------------------

------------------------------------------------------------------------------
------------------------------------------------------------------------------
--,Torvane-6502 Opcode Summary
--  
--,Neumonic,Addr Mode,Opcode,Original Clks,Torvane-6502 Clks,Flags
--,LDA,"IMM",$A9,2,2,
--,STA,"(IND,X)",81,6,3,
--,BRK,"IMP",$00,7,2,
--,LDA,"IMM",$A9,2,1,
--
--
------------------------------------------------------------------------------
------------------------------------------------------------------------------


