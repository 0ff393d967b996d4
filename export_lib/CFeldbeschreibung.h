#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quembra {

// Kind codes (`Typ`); the code is the kind's position in the editor's list.
enum FeldTyp : std::int32_t {
    TypAlphanumerisch = 0,  // "a/n": input column, text
    TypNumerisch = 1,       // "n": input column, number, optionally computed
    TypKonstanteText = 2,   // "k a/n"
    TypKonstanteZahl = 3,   // "k n"
    TypSumme = 4,           // "sum"
    TypString = 5,          // "string"
    TypNum = 6,             // "num"
};

// Operation codes (`Op`) applied with `BerWert`.
enum FeldOperation : std::int32_t { OpKeine = 0, OpPlus = 1, OpMinus = 2, OpMal = 3, OpDurch = 4 };

// The widest field a description may give. A wider one is refused when descriptions are
// read, so that a damaged line is named instead of one record taking all memory.
inline constexpr std::int32_t kMaxFeldLaenge = 1048576;

// One field description: where an output field's value comes from and how it is laid out.
// Callers also hand these records over in memory, so the fields keep this order and width;
// a record never owns anything.
struct CFeldbeschreibung {
    static constexpr std::size_t TextSlot = 51;  // 50 bytes and the terminating zero
    static constexpr std::size_t TextMax = TextSlot - 1;

    std::int32_t FeldNr = 0;
    std::int32_t Typ = TypAlphanumerisch;
    std::int32_t Laenge = 0;
    std::int32_t Dez = 0;
    std::int32_t Op = OpKeine;
    double BerWert = 0.0;
    std::int32_t Rund = 0;
    std::int32_t Stellen = 0;
    char Konstante[TextSlot] = {};
    char Beschreibung[TextSlot] = {};

    // Readers stop at the terminating zero or after 50 bytes, so a record from a caller that
    // filled a slot completely is still read safely.
    std::string_view GetKonstante() const;
    std::string_view GetBeschreibung() const;
    // Longer texts are cut at 50 bytes.
    void SetKonstante(std::string_view text);
    void SetBeschreibung(std::string_view text);
};

static_assert(offsetof(CFeldbeschreibung, BerWert) == 24);
static_assert(offsetof(CFeldbeschreibung, Rund) == 32);
static_assert(offsetof(CFeldbeschreibung, Konstante) == 40);
static_assert(offsetof(CFeldbeschreibung, Beschreibung) == 91);
static_assert(sizeof(CFeldbeschreibung) == 144);

}  // namespace quembra
