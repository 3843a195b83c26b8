#pragma once

namespace Prove {

// While one is alive, SIGINT and SIGTERM only record that they came (unless they were ignored), on
// whichever thread they land, so that files being placed are never left half done. The disposition is
// the process's, so the first of those alive at once installs the recording and the last gives it back.
class Held_interrupts {
 public:
  Held_interrupts();
  ~Held_interrupts();  // the last alive restores the dispositions and raises again a signal recorded meanwhile
  Held_interrupts(const Held_interrupts&) = delete;
  Held_interrupts& operator=(const Held_interrupts&) = delete;
  bool is_interrupted() const;  // a signal came while one was alive: undo what was begun
};

}  // namespace Prove
