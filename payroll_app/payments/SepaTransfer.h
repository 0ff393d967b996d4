#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <cstdint>
#include <string>
#include <vector>

// A customer-to-bank SEPA credit-transfer order (ISO 20022 pain.001.001.09 as the European
// Payments Council's guidelines narrow it): the payments of one debtor account, in blocks of one
// execution date. Every text is already in the SEPA character set and cut to its field (see
// SepaText); amounts are whole cents.
namespace payments {

struct PostalAddress {
    std::string street;    // StrtNm
    std::string building;  // BldgNb
    std::string postcode;  // PstCd
    std::string town;      // TwnNm
    std::string country;   // Ctry, two capitals
    // Written only with town and country: the structured form every bank takes.
    bool Usable() const { return !town.empty() && country.size() == 2; }
};

struct Party {
    std::string name;
    std::string iban;
    std::string bic;  // empty: the bank finds it from the IBAN
    PostalAddress address;
};

struct Transfer {
    std::string endToEndId;
    std::int64_t cents = 0;
    Party creditor;
    std::string purpose;          // Purp/Cd, e.g. TAXS; empty: none
    std::string remittance;       // RmtInf/Ustrd; empty when the reference is given
    std::string creditorReference;  // RmtInf/Strd/CdtrRefInf of type SCOR
};

struct PaymentBlock {
    std::string id;
    std::string categoryPurpose;  // CtgyPurp/Cd, e.g. SALA; empty: none
    std::vector<Transfer> transfers;
    std::int64_t ControlSum() const;
};

struct TransferFile {
    std::string messageId;
    QDateTime created;
    std::string initiator;
    Party debtor;
    QDate execution;
    std::vector<PaymentBlock> blocks;  // a block without transfers is not written

    std::int64_t ControlSum() const;
    int Transactions() const;
};

// "1234.56" for 123456 cents.
std::string CentsText(std::int64_t cents);
// As printed for the clerk: "1.234,56".
std::string CentsGerman(std::int64_t cents);

// The file's bytes: UTF-8, with the XML declaration.
QByteArray WritePain001(const TransferFile& file);

}  // namespace payments
