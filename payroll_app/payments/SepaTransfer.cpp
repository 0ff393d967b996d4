#include "payroll_app/payments/SepaTransfer.h"

#include <QXmlStreamWriter>

namespace payments {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Element names are literals made once, not converted at every element of every transfer.
void Text(QXmlStreamWriter& x, const QString& name, const std::string& value) { x.writeTextElement(name, Q(value)); }

void Address(QXmlStreamWriter& x, const PostalAddress& a) {
    if (!a.Usable()) return;
    x.writeStartElement(QStringLiteral("PstlAdr"));
    if (!a.street.empty()) Text(x, QStringLiteral("StrtNm"), a.street);
    if (!a.street.empty() && !a.building.empty()) Text(x, QStringLiteral("BldgNb"), a.building);
    if (!a.postcode.empty()) Text(x, QStringLiteral("PstCd"), a.postcode);
    Text(x, QStringLiteral("TwnNm"), a.town);
    Text(x, QStringLiteral("Ctry"), a.country);
    x.writeEndElement();
}

void Account(QXmlStreamWriter& x, const QString& element, const std::string& iban) {
    x.writeStartElement(element);
    x.writeStartElement(QStringLiteral("Id"));
    Text(x, QStringLiteral("IBAN"), iban);
    x.writeEndElement();
    x.writeEndElement();
}

void Transaction(QXmlStreamWriter& x, const Transfer& t) {
    x.writeStartElement(QStringLiteral("CdtTrfTxInf"));
    x.writeStartElement(QStringLiteral("PmtId"));
    Text(x, QStringLiteral("EndToEndId"), t.endToEndId);
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("Amt"));
    x.writeStartElement(QStringLiteral("InstdAmt"));
    x.writeAttribute(QStringLiteral("Ccy"), QStringLiteral("EUR"));
    x.writeCharacters(Q(CentsText(t.cents)));
    x.writeEndElement();
    x.writeEndElement();
    if (!t.creditor.bic.empty()) {
        x.writeStartElement(QStringLiteral("CdtrAgt"));
        x.writeStartElement(QStringLiteral("FinInstnId"));
        Text(x, QStringLiteral("BICFI"), t.creditor.bic);
        x.writeEndElement();
        x.writeEndElement();
    }
    x.writeStartElement(QStringLiteral("Cdtr"));
    Text(x, QStringLiteral("Nm"), t.creditor.name);
    Address(x, t.creditor.address);
    x.writeEndElement();
    Account(x, QStringLiteral("CdtrAcct"), t.creditor.iban);
    if (!t.purpose.empty()) {
        x.writeStartElement(QStringLiteral("Purp"));
        Text(x, QStringLiteral("Cd"), t.purpose);
        x.writeEndElement();
    }
    if (!t.creditorReference.empty()) {
        x.writeStartElement(QStringLiteral("RmtInf"));
        x.writeStartElement(QStringLiteral("Strd"));
        x.writeStartElement(QStringLiteral("CdtrRefInf"));
        x.writeStartElement(QStringLiteral("Tp"));
        x.writeStartElement(QStringLiteral("CdOrPrtry"));
        Text(x, QStringLiteral("Cd"), "SCOR");
        x.writeEndElement();
        x.writeEndElement();
        Text(x, QStringLiteral("Ref"), t.creditorReference);
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndElement();
    } else if (!t.remittance.empty()) {
        x.writeStartElement(QStringLiteral("RmtInf"));
        Text(x, QStringLiteral("Ustrd"), t.remittance);
        x.writeEndElement();
    }
    x.writeEndElement();
}

}  // namespace

std::int64_t PaymentBlock::ControlSum() const {
    std::int64_t sum = 0;
    for (const Transfer& t : transfers) sum += t.cents;
    return sum;
}

std::int64_t TransferFile::ControlSum() const {
    std::int64_t sum = 0;
    for (const PaymentBlock& b : blocks) sum += b.ControlSum();
    return sum;
}

int TransferFile::Transactions() const {
    int n = 0;
    for (const PaymentBlock& b : blocks) n += static_cast<int>(b.transfers.size());
    return n;
}

std::string CentsText(std::int64_t cents) {
    const bool negative = cents < 0;
    const std::uint64_t v = negative ? static_cast<std::uint64_t>(-(cents + 1)) + 1 : static_cast<std::uint64_t>(cents);
    std::string rest = std::to_string(v % 100);
    if (rest.size() < 2) rest.insert(0, "0");
    return (negative ? "-" : "") + std::to_string(v / 100) + "." + rest;
}

std::string CentsGerman(std::int64_t cents) {
    const bool negative = cents < 0;
    const std::uint64_t v = negative ? static_cast<std::uint64_t>(-(cents + 1)) + 1 : static_cast<std::uint64_t>(cents);
    std::string euros = std::to_string(v / 100);
    for (int i = static_cast<int>(euros.size()) - 3; i > 0; i -= 3) euros.insert(static_cast<std::size_t>(i), ".");
    const std::uint64_t rest = v % 100;
    return (negative ? "-" : "") + euros + "," + (rest < 10 ? "0" : "") + std::to_string(rest);
}

QByteArray WritePain001(const TransferFile& file) {
    QByteArray bytes;
    // About what a transfer takes, so that the file is not copied again and again as it grows.
    bytes.reserve(static_cast<qsizetype>(2048 + 1024 * static_cast<std::size_t>(file.Transactions())));
    QXmlStreamWriter x(&bytes);
    x.setAutoFormatting(true);
    x.setAutoFormattingIndent(1);
    x.writeStartDocument();
    x.writeDefaultNamespace("urn:iso:std:iso:20022:tech:xsd:pain.001.001.09");
    x.writeStartElement(QStringLiteral("Document"));
    x.writeStartElement(QStringLiteral("CstmrCdtTrfInitn"));
    x.writeStartElement(QStringLiteral("GrpHdr"));
    Text(x, QStringLiteral("MsgId"), file.messageId);
    x.writeTextElement(QStringLiteral("CreDtTm"), file.created.toString("yyyy-MM-ddTHH:mm:ss"));
    Text(x, QStringLiteral("NbOfTxs"), std::to_string(file.Transactions()));
    Text(x, QStringLiteral("CtrlSum"), CentsText(file.ControlSum()));
    x.writeStartElement(QStringLiteral("InitgPty"));
    Text(x, QStringLiteral("Nm"), file.initiator);
    x.writeEndElement();
    x.writeEndElement();
    for (const PaymentBlock& block : file.blocks) {
        if (block.transfers.empty()) continue;
        x.writeStartElement(QStringLiteral("PmtInf"));
        Text(x, QStringLiteral("PmtInfId"), block.id);
        Text(x, QStringLiteral("PmtMtd"), "TRF");
        Text(x, QStringLiteral("NbOfTxs"), std::to_string(block.transfers.size()));
        Text(x, QStringLiteral("CtrlSum"), CentsText(block.ControlSum()));
        x.writeStartElement(QStringLiteral("PmtTpInf"));
        x.writeStartElement(QStringLiteral("SvcLvl"));
        Text(x, QStringLiteral("Cd"), "SEPA");
        x.writeEndElement();
        if (!block.categoryPurpose.empty()) {
            x.writeStartElement(QStringLiteral("CtgyPurp"));
            Text(x, QStringLiteral("Cd"), block.categoryPurpose);
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("ReqdExctnDt"));
        x.writeTextElement(QStringLiteral("Dt"), file.execution.toString("yyyy-MM-dd"));
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("Dbtr"));
        Text(x, QStringLiteral("Nm"), file.debtor.name);
        Address(x, file.debtor.address);
        x.writeEndElement();
        Account(x, QStringLiteral("DbtrAcct"), file.debtor.iban);
        x.writeStartElement(QStringLiteral("DbtrAgt"));
        x.writeStartElement(QStringLiteral("FinInstnId"));
        if (!file.debtor.bic.empty()) {
            Text(x, QStringLiteral("BICFI"), file.debtor.bic);
        } else {
            x.writeStartElement(QStringLiteral("Othr"));
            Text(x, QStringLiteral("Id"), "NOTPROVIDED");
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeEndElement();
        Text(x, QStringLiteral("ChrgBr"), "SLEV");
        for (const Transfer& t : block.transfers) Transaction(x, t);
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return bytes;
}

}  // namespace payments
