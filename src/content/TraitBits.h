#pragma once
// Bit-set helpers shared by every trait rule of the content records.

namespace QRN::KX {

namespace TraitBits {
template <class E>
constexpr int Bits(E e) { return static_cast<int>(e); }
template <class E>
constexpr bool HasAny(E have, E t) { return (Bits(have) & Bits(t)) != 0; }
template <class E>
constexpr bool HasAll(E have, E t) { return (Bits(have) & Bits(t)) == Bits(t); }
// Exclude sharing a bit rejects; a non-zero any must share one; a non-zero all must be contained.
template <class E>
constexpr bool MeetsCriteria(E have, E any, E all, E exclude) {
    if (Bits(exclude) != 0 && HasAny(have, exclude)) return false;
    if (Bits(any) != 0 && !HasAny(have, any)) return false;
    if (Bits(all) != 0 && !HasAll(have, all)) return false;
    return true;
}
} // namespace TraitBits

} // namespace QRN::KX
