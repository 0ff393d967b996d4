#include "export_lib/CFeldbeschreibung.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace quembra {
namespace {

std::string_view readSlot(const char (&slot)[CFeldbeschreibung::TextSlot]) {
    const void* zero = std::memchr(slot, '\0', CFeldbeschreibung::TextMax);
    const std::size_t length =
        zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - slot) : CFeldbeschreibung::TextMax;
    return {slot, length};
}

void writeSlot(char (&slot)[CFeldbeschreibung::TextSlot], std::string_view text) {
    const std::size_t length = std::min(text.size(), CFeldbeschreibung::TextMax);
    std::fill(std::begin(slot), std::end(slot), '\0');
    std::copy_n(text.begin(), length, slot);
}

}  // namespace

std::string_view CFeldbeschreibung::GetKonstante() const { return readSlot(Konstante); }
std::string_view CFeldbeschreibung::GetBeschreibung() const { return readSlot(Beschreibung); }
void CFeldbeschreibung::SetKonstante(std::string_view text) { writeSlot(Konstante, text); }
void CFeldbeschreibung::SetBeschreibung(std::string_view text) { writeSlot(Beschreibung, text); }

}  // namespace quembra
