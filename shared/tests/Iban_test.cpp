// An IBAN is kept only when its country's length and its check digits hold; a refusal says why.

#include "shared/Iban.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct IbanCase {
    const char* typed;
    const char* kept;    // empty: refused
    const char* reason;  // the refusal's text
};

const IbanCase kCases[] = {
    // Accepted, kept without spaces and in capitals.
    {"AT611904300234573201", "AT611904300234573201", ""},
    {"AT61 1904 3002 3457 3201", "AT611904300234573201", ""},
    {"at61 1904 3002 3457 3201", "AT611904300234573201", ""},
    {"  AT88 0100 0000 0550 4116 ", "AT880100000005504116", ""},
    {"DE89370400440532013000", "DE89370400440532013000", ""},
    {"GB82 WEST 1234 5698 7654 32", "GB82WEST12345698765432", ""},
    {"BE68539007547034", "BE68539007547034", ""},
    {"NO9386011117947", "NO9386011117947", ""},
    {"MT84MALT011000012345MTLCAST001S", "MT84MALT011000012345MTLCAST001S", ""},
    // The countries that joined the SEPA area in 2024 and 2025.
    {"AL47 2121 1009 0000 0002 3569 8741", "AL47212110090000000235698741", ""},
    {"ME25505000012345678951", "ME25505000012345678951", ""},
    {"MD24AG000225100013104168", "MD24AG000225100013104168", ""},
    {"MK07250120000058984", "MK07250120000058984", ""},
    {"RS35260005601001611379", "RS35260005601001611379", ""},
    {"RS3526000560100161137", "", "Eine IBAN aus RS hat 22 Stellen, diese hat 21."},
    {"ME2550500001234567895A", "", "An Stelle 22 gehört eine Ziffer, nicht „A“."},
    // Wrong length.
    {"AT61190430023457320", "", "Eine IBAN aus AT hat 20 Stellen, diese hat 19."},
    {"AT6119043002345732011", "", "Eine IBAN aus AT hat 20 Stellen, diese hat 21."},
    {"DE8937040044053201300", "", "Eine IBAN aus DE hat 22 Stellen, diese hat 21."},
    // Wrong check digits: one digit mistyped, two digits swapped.
    {"AT621904300234573201", "", "Die Prüfziffern der IBAN stimmen nicht: sie ist vertippt."},
    {"AT611904300234573210", "", "Die Prüfziffern der IBAN stimmen nicht: sie ist vertippt."},
    {"DE89370400440532013001", "", "Die Prüfziffern der IBAN stimmen nicht: sie ist vertippt."},
    // Letters where digits belong: in the check digits, in an all-digit account number.
    {"ATA11904300234573201", "", "An Stelle 3 gehört eine Ziffer, nicht „A“."},
    {"AT61190430023457320I", "", "An Stelle 20 gehört eine Ziffer, nicht „I“."},
    {"AT61 19O4 3002 3457 3201", "", "An Stelle 7 gehört eine Ziffer, nicht „O“."},
    // Other characters, countries without IBAN, nothing typed.
    {"AT61-1904-3002-3457-3201", "", "Die IBAN darf nur Buchstaben und Ziffern enthalten (Stelle 5)."},
    {"AT61\t1904300234573201", "", "Die IBAN darf nur Buchstaben und Ziffern enthalten (Stelle 5)."},
    {"US12345678901234567890", "", "Der Ländercode US ist kein Land des SEPA-Raums."},
    {"1234567890", "", "Eine IBAN beginnt mit dem Ländercode aus zwei Buchstaben."},
    {"   ", "", "Die IBAN ist leer."},
};

TEST(IbanTest, EachTypedIbanIsKeptNormalisedOrRefusedWithItsReason) {
    for (const IbanCase& c : kCases) {
        SCOPED_TRACE(c.typed);
        const IbanCheck check = CheckIban(c.typed);
        const bool accepted = std::string(c.kept).size() > 0;
        EXPECT_EQ(check.ok, accepted);
        EXPECT_EQ(check.iban, c.kept);
        EXPECT_EQ(check.reason, c.reason);
    }
}

TEST(IbanTest, AnIbanIsShownInGroupsOfFour) {
    EXPECT_EQ(IbanInGroups("AT611904300234573201"), "AT61 1904 3002 3457 3201");
    EXPECT_EQ(IbanInGroups("DE89370400440532013000"), "DE89 3704 0044 0532 0130 00");
    EXPECT_EQ(IbanInGroups(""), "");
}

TEST(IbanTest, EveryCheckDigitPairButTheRightOneIsRefused) {
    // The check digits catch every single mistyped pair: only one of the hundred passes.
    int passing = 0;
    std::string kept;
    for (int digits = 0; digits < 100; ++digits) {
        std::string iban = "AT" + std::string(digits < 10 ? "0" : "") + std::to_string(digits) + "1904300234573201";
        if (CheckIban(iban).ok) {
            ++passing;
            kept = iban;
        }
    }
    EXPECT_EQ(passing, 1);
    EXPECT_EQ(kept, "AT611904300234573201");
}

TEST(IbanTest, BicsOfEightOrElevenCharactersAreKeptAnEmptyOneIsAllowed) {
    const struct {
        const char* typed;
        bool ok;
        const char* kept;
    } cases[] = {
        {"BUNDATWW", true, "BUNDATWW"}, {"bkauatwwxxx", true, "BKAUATWWXXX"}, {"", true, ""},
        {"BUNDATW", false, ""},         {"BUND1TWW", false, ""},              {"RZOOAT2L", true, "RZOOAT2L"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const BicCheck check = CheckBic(c.typed);
        EXPECT_EQ(check.ok, c.ok);
        EXPECT_EQ(check.bic, c.kept);
        EXPECT_EQ(check.reason.empty(), c.ok);
    }
}

}  // namespace
