// The documented opcodes of the NMOS 6502, named by mnemonic and mode.
#pragma once

// Number of documented opcodes; the other opcode values have no name.
constexpr int OPCODE_NAMES_COUNT = 151;

// Longest name, as in "STY Z-PAGE,X".
constexpr int OPCODE_NAME_MAX = 12;

struct opcode_name {
  const char* name;  // mnemonic, one blank, addressing-mode token
  int opcode;        // 0 to 255
};

// One entry per documented opcode, no two with the same opcode; the order
// carries no meaning.
extern const opcode_name opcode_names[OPCODE_NAMES_COUNT];
