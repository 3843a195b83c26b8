/*
 * Gathers output in one buffer that goes to the stream at 65,536 bytes, on a flush, or before a
 * line is read. A prompt is therefore out before its answer is awaited. A failed stream surfaces
 * as Output_failed, except in the destructor, which must not throw.
 */
#include "dialogue/streams.h"

#include "types/console.h"

namespace Prove {

namespace {
constexpr std::size_t spill_size = 1 << 16;
}

Console::Console(std::istream& in, std::ostream& out) : m_in(in), m_out(out) {}
Console::~Console() {
  try {
    flush();
  } catch (const Output_failed&) {  // already reported to whoever ran the dialogue, or theirs to check
  }
}

void Console::write(std::string_view text) {
  m_buffer += text;
  if (m_buffer.size() >= spill_size) spill();
}

void Console::write(const Types::Structure& s) {
  Types::print_structure(m_buffer, s);
  if (m_buffer.size() >= spill_size) spill();
}

void Console::spill() {
  m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
  // Cleared before the check, so a flush after a failure does not send the same text again.
  m_buffer.clear();
  if (!m_out) throw Output_failed();
}

void Console::flush() {
  spill();
  m_out.flush();
  if (!m_out) throw Output_failed();
}

std::optional<Lexer::Line> Console::next_line(bool drop_unfed_cr) {
  flush();
  return Lexer::take_line(m_in, drop_unfed_cr);
}

std::string Console::read_line() {
  std::optional<Lexer::Line> line = next_line();
  if (!line) throw Lexer::Eof();
  return std::move(line->text);
}

void wait_for_enter(Console& io) {
  io.write("Press enter to continue.\n");
  io.read_line();
}

}  // namespace Prove
