#include "render/float_exceptions.h"

#include <cfenv>
#include <cstdint>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace nuvek {

namespace {

constexpr int MaskStackSize = 16;

// The renderer brackets thousands of small calls per frame, and saving or loading the whole
// environment (fnstenv / fldenv) costs about a hundred nanoseconds. On x86-64 the common
// case, x87 exceptions already masked with no flags raised, needs only the SSE control and
// status register, which is cheap to read and is written only when it changes.
struct TMaskEntry {
  bool Full;  // the whole environment was saved
  std::uint32_t Csr;
  std::uint16_t Control;
  std::fenv_t Env;
};

struct TMaskStack {
  TMaskEntry Entries[MaskStackSize];
  int Count = 0;
};

thread_local TMaskStack MaskStack;

#if defined(__x86_64__)
constexpr std::uint32_t CsrMasks = 0x1F80;  // the six exception mask bits
constexpr std::uint32_t CsrFlags = 0x003F;  // the six exception flags
constexpr std::uint16_t X87Bits = 0x003F;   // mask bits in the control word, flags in the status word

std::uint16_t X87Control() {
  std::uint16_t Word;
  asm volatile("fnstcw %0" : "=m"(Word));
  return Word;
}
std::uint16_t X87Status() {
  std::uint16_t Word;
  asm volatile("fnstsw %0" : "=m"(Word));
  return Word;
}

// Masks everything and clears the flags; true when only the SSE register needs restoring.
bool HoldCheap(TMaskEntry& Entry) {
  Entry.Control = X87Control();
  if ((Entry.Control & X87Bits) != X87Bits || (X87Status() & X87Bits) != 0) return false;
  std::uint32_t& Csr = Entry.Csr;
  Csr = _mm_getcsr();
  const std::uint32_t Masked = (Csr | CsrMasks) & ~CsrFlags;
  if (Masked != Csr) _mm_setcsr(Masked);
  return true;
}

void RestoreCheap(const TMaskEntry& Entry) {
  // Flags raised inside the bracket are dropped, as restoring the saved environment does.
  if (X87Status() & X87Bits) asm volatile("fnclex");
  if (X87Control() != Entry.Control) asm volatile("fldcw %0" : : "m"(Entry.Control));
  if (_mm_getcsr() != Entry.Csr) _mm_setcsr(Entry.Csr);
}
#else
bool HoldCheap(TMaskEntry&) { return false; }
void RestoreCheap(const TMaskEntry&) {}
#endif

}  // namespace

void SaveAndMaskFloatExceptions() {
  // feholdexcept stores the environment, clears the flags and switches to non-stop mode,
  // i.e. every exception masked.
  if (MaskStack.Count < MaskStackSize) {
    TMaskEntry& Entry = MaskStack.Entries[MaskStack.Count];
    Entry.Full = !HoldCheap(Entry);
    if (!Entry.Full || std::feholdexcept(&Entry.Env) == 0) ++MaskStack.Count;
  } else {
    TMaskEntry Unused;
    if (!HoldCheap(Unused)) std::feholdexcept(&Unused.Env);
  }
}

void RestoreFloatExceptions() {
  if (MaskStack.Count == 0) return;
  --MaskStack.Count;
  const TMaskEntry& Entry = MaskStack.Entries[MaskStack.Count];
  if (Entry.Full)
    std::fesetenv(&Entry.Env);
  else
    RestoreCheap(Entry);
}

}  // namespace nuvek
