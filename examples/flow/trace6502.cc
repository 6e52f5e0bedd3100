// Runs a 6502 boot ROM and writes its execution log: one 4-byte record per
// executed instruction (the opcode, its operand bytes, zeros after them).
//
//   trace6502 ROM_IMAGE LOG_FILE
//
// The image lies at the top of the address space (it ends at $FFFF) and the
// run starts at its reset vector. It stops at the first jump to itself, the
// usual halt loop, and prints the number of instructions and the 16-bit word
// at RESULT_ADDRESS. Only the instructions the example programs use are
// emulated; any other opcode stops the run with an error.
#include <array>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int MEMORY_SIZE = 0x10000;
constexpr int RESET_VECTOR = 0xFFFC;
constexpr int RESULT_ADDRESS = 0x0300;
constexpr long INSTRUCTIONS_MAX = 1000000;
constexpr int RECORD_BYTES = 4;

// The whole address space is one flat array; the image, the zero page, the stack and the result
// word all live in it.
std::array<std::uint8_t, MEMORY_SIZE> memory;

struct cpu_state {
  std::uint16_t pc;
  std::uint8_t a, x, y, sp;
  bool carry, zero, negative, overflow;
};

// Little-endian: the low byte comes first. Both addresses are masked, so a word at $FFFF takes its
// high byte from $0000.
int word_at(int address) { return memory[address & 0xFFFF] | memory[(address + 1) & 0xFFFF] << 8; }

// Returns the value unchanged so that a load or an increment can set the flags and store in one
// expression.
std::uint8_t set_nz(cpu_state& cpu, std::uint8_t value) {
  cpu.zero = value == 0;
  cpu.negative = (value & 0x80) != 0;
  return value;
}

// Carry means that no borrow was needed. Comparing 3 with 5 clears carry, and the difference wraps
// to FE, which sets negative and clears zero.
void compare(cpu_state& cpu, std::uint8_t reg, std::uint8_t value) {
  cpu.carry = reg >= value;
  set_nz(cpu, static_cast<std::uint8_t>(reg - value));
}

void add_with_carry(cpu_state& cpu, std::uint8_t value) {
  int sum = cpu.a + value + (cpu.carry ? 1 : 0);
  // Overflow is set when both operands have the same sign and the sum has the other: 7F + 01 gives
  // 80 and sets it. This must be worked out before the accumulator is overwritten, since it needs
  // the old value.
  cpu.overflow = (~(cpu.a ^ value) & (cpu.a ^ sum) & 0x80) != 0;
  cpu.carry = sum > 0xFF;
  cpu.a = set_nz(cpu, static_cast<std::uint8_t>(sum));
}

// The stack is page $0100 and grows downwards, with sp naming the next free byte. As sp has 8
// bits, it wraps within the page.
void push(cpu_state& cpu, std::uint8_t value) { memory[0x100 + cpu.sp--] = value; }
std::uint8_t pull(cpu_state& cpu) { return memory[0x100 + ++cpu.sp]; }

void branch(cpu_state& cpu, bool taken, std::uint8_t offset) {
  // The offset is signed and counts from the following instruction, because run has already
  // advanced pc. An offset of FE is -2, which leads a two-byte branch back to itself.
  if (taken) cpu.pc = static_cast<std::uint16_t>(cpu.pc + static_cast<std::int8_t>(offset));
}

// Operand bytes of each opcode the emulator knows; 0 marks an unknown one.
int instruction_length(std::uint8_t opcode) {
  // The length counts the opcode byte too, so A9 with its one operand gives 2. An opcode added
  // here also needs a case in execute, which silently does nothing for one it lacks.
  switch (opcode) {
    case 0x9A:
    case 0xD8:
    case 0x18:
    case 0xE8:
    case 0xC8:
    case 0x60:
    case 0x40:
    case 0xEA:
      return 1;
    case 0xA2:
    case 0xA0:
    case 0xA9:
    case 0xA5:
    case 0x85:
    case 0x65:
    case 0xE6:
    case 0xE0:
    case 0xC0:
    case 0xD0:
    case 0x90:
      return 2;
    case 0x20:
    case 0x4C:
    case 0x8D:
    case 0xBD:
    case 0xB9:
    case 0x7D:
    case 0x9D:
      return 3;
    default:
      return 0;
  }
}

// Executes one instruction whose operand is `lo`, `hi`; pc already points
// past it.
void execute(cpu_state& cpu, std::uint8_t opcode, std::uint8_t lo, std::uint8_t hi) {
  // Computed for every opcode, but meaningful only for the three-byte ones; shorter instructions
  // have a zero in hi.
  int absolute = lo | hi << 8;
  switch (opcode) {
    case 0xA2:
      cpu.x = set_nz(cpu, lo);
      break;
    case 0xA0:
      cpu.y = set_nz(cpu, lo);
      break;
    case 0xA9:
      cpu.a = set_nz(cpu, lo);
      break;
    case 0xA5:
      cpu.a = set_nz(cpu, memory[lo]);
      break;
    case 0xBD:
      cpu.a = set_nz(cpu, memory[(absolute + cpu.x) & 0xFFFF]);
      break;
    case 0xB9:
      cpu.a = set_nz(cpu, memory[(absolute + cpu.y) & 0xFFFF]);
      break;
    case 0x85:
      memory[lo] = cpu.a;
      break;
    case 0x8D:
      memory[absolute] = cpu.a;
      break;
    case 0x9D:
      memory[(absolute + cpu.x) & 0xFFFF] = cpu.a;
      break;
    case 0x65:
      add_with_carry(cpu, memory[lo]);
      break;
    case 0x7D:
      add_with_carry(cpu, memory[(absolute + cpu.x) & 0xFFFF]);
      break;
    case 0xE6:
      memory[lo] = set_nz(cpu, static_cast<std::uint8_t>(memory[lo] + 1));
      break;
    case 0xE8:
      cpu.x = set_nz(cpu, static_cast<std::uint8_t>(cpu.x + 1));
      break;
    case 0xC8:
      cpu.y = set_nz(cpu, static_cast<std::uint8_t>(cpu.y + 1));
      break;
    case 0xE0:
      compare(cpu, cpu.x, lo);
      break;
    case 0xC0:
      compare(cpu, cpu.y, lo);
      break;
    case 0xD0:
      branch(cpu, !cpu.zero, lo);
      break;
    case 0x90:
      branch(cpu, !cpu.carry, lo);
      break;
    case 0x9A:
      // Unlike the loads, this transfer leaves the flags alone.
      cpu.sp = cpu.x;
      break;
    case 0xD8:
      break;  // decimal mode is not emulated; CLD clears it
    case 0xEA:
      break;
    case 0x18:
      cpu.carry = false;
      break;
    case 0x4C:
      cpu.pc = static_cast<std::uint16_t>(absolute);
      break;
    case 0x20:
      // The return address is pushed high byte first and is one less than the next instruction. A
      // call at $F000 pushes F0 and 02; the return pulls 02, then F0, and adds 1 to reach $F003.
      push(cpu, static_cast<std::uint8_t>((cpu.pc - 1) >> 8));
      push(cpu, static_cast<std::uint8_t>(cpu.pc - 1));
      cpu.pc = static_cast<std::uint16_t>(absolute);
      break;
    case 0x60: {
      // The low byte is pulled in its own statement because C++ does not fix the order in which
      // the two operands of | are evaluated.
      int low = pull(cpu);
      cpu.pc = static_cast<std::uint16_t>((low | pull(cpu) << 8) + 1);
      break;
    }
    case 0x40: {
      pull(cpu);  // status
      int low = pull(cpu);
      // No 1 is added here, in contrast to the subroutine return: the pulled address is used as it
      // is.
      cpu.pc = static_cast<std::uint16_t>(low | pull(cpu) << 8);
      break;
    }
  }
}

int load_rom(const char* path) {
  std::FILE* rom = std::fopen(path, "rb");
  if (rom == nullptr) {
    std::printf("Error opening %s.\n", path);
    return 1;
  }
  // One byte larger than the address space, so that a file that is too long reads as 65537 bytes
  // and is rejected instead of being cut unnoticed.
  static std::array<std::uint8_t, MEMORY_SIZE + 1> image;
  std::size_t size = std::fread(image.data(), 1, image.size(), rom);
  bool failed = std::ferror(rom) != 0;
  std::fclose(rom);
  if (failed || size == 0 || size > MEMORY_SIZE) {
    std::printf("Error:  %s is not a ROM image of 1 to 65536 bytes.\n", path);
    return 1;
  }
  memory.fill(0);
  // Aligns the image's last byte with $FFFF: an image of $2000 bytes starts at $E000, and its
  // reset vector lands at $FFFC.
  for (std::size_t i = 0; i < size; ++i) memory[MEMORY_SIZE - size + i] = image[i];
  return 0;
}

int run(std::FILE* log) {
  cpu_state cpu{};
  cpu.pc = static_cast<std::uint16_t>(word_at(RESET_VECTOR));
  cpu.sp = 0xFD;
  for (long count = 1; count <= INSTRUCTIONS_MAX; ++count) {
    std::uint16_t at = cpu.pc;
    std::uint8_t opcode = memory[at];
    int length = instruction_length(opcode);
    if (length == 0) {
      std::printf("Error:  opcode %02X at $%04X is not emulated.\n", opcode, at);
      return 1;
    }
    std::array<std::uint8_t, RECORD_BYTES> record{opcode, 0, 0, 0};
    // The length is at most 3, so the record always has room, and bytes that are not operands stay
    // zero.
    for (int i = 1; i < length; ++i) record[i] = memory[(at + i) & 0xFFFF];
    // Logged before execution, so the record shows the bytes as fetched even if the instruction
    // changes memory. The final halt jump is logged and counted too.
    std::fwrite(record.data(), 1, record.size(), log);
    // Must come before execute: branches and calls work from the address of the next instruction,
    // and jumps replace it.
    cpu.pc = static_cast<std::uint16_t>(at + length);
    execute(cpu, opcode, record[1], record[2]);
    // Only a control transfer to its own address brings pc back here, such as 4C 10 F0 at $F010.
    if (cpu.pc == at) {
      std::printf(
          "trace6502: %ld instructions from $%04X to the halt loop at $%04X;"
          " word at $%04X = %d\n",
          count, word_at(RESET_VECTOR), at, RESULT_ADDRESS, word_at(RESULT_ADDRESS));
      return 0;
    }
  }
  std::printf("Error:  no halt loop reached after %ld instructions.\n", INSTRUCTIONS_MAX);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::printf("Usage:  trace6502 <rom image> <log file>\n");
    return 1;
  }
  if (load_rom(argv[1]) != 0) return 1;
  std::FILE* log = std::fopen(argv[2], "wb");
  if (log == nullptr) {
    std::printf("Error opening %s.\n", argv[2]);
    return 1;
  }
  int result = run(log);
  // The error flag has to be read before fclose ends the stream; fclose can then still fail while
  // writing out the last buffered records.
  bool write_failed = std::ferror(log) != 0;
  if (std::fclose(log) != 0) write_failed = true;
  if (write_failed && result == 0) {
    std::printf("Error:  cannot write %s.\n", argv[2]);
    result = 1;
  }
  // A failed run leaves no partial log behind for a later step to take as complete.
  if (result != 0) std::remove(argv[2]);
  return result;
}
