#include "payroll_app/payments/SepaTransfer.h"

#include <QXmlStreamWriter>

namespace payments {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

void Text(QXmlStreamWriter& x, const char* name, const std::string& value) { x.writeTextElement(name, Q(value)); }

void Address(QXmlStreamWriter& x, const PostalAddress& a) {
    if (!a.Usable()) return;
    x.writeStartElement("PstlAdr");
    if (!a.street.empty()) Text(x, "StrtNm", a.street);
    if (!a.street.empty() && !a.building.empty()) Text(x, "BldgNb", a.building);
    if (!a.postcode.empty()) Text(x, "PstCd", a.postcode);
    Text(x, "TwnNm", a.town);
    Text(x, "Ctry", a.country);
    x.writeEndElement();
}

void Account(QXmlStreamWriter& x, const char* element, const std::string& iban) {
    x.writeStartElement(element);
    x.writeStartElement("Id");
    Text(x, "IBAN", iban);
    x.writeEndElement();
    x.writeEndElement();
}

void Transaction(QXmlStreamWriter& x, const Transfer& t) {
    x.writeStartElement("CdtTrfTxInf");
    x.writeStartElement("PmtId");
    Text(x, "EndToEndId", t.endToEndId);
    x.writeEndElement();
    x.writeStartElement("Amt");
    x.writeStartElement("InstdAmt");
    x.writeAttribute("Ccy", "EUR");
    x.writeCharacters(Q(CentsText(t.cents)));
    x.writeEndElement();
    x.writeEndElement();
    if (!t.creditor.bic.empty()) {
        x.writeStartElement("CdtrAgt");
        x.writeStartElement("FinInstnId");
        Text(x, "BICFI", t.creditor.bic);
        x.writeEndElement();
        x.writeEndElement();
    }
    x.writeStartElement("Cdtr");
    Text(x, "Nm", t.creditor.name);
    Address(x, t.creditor.address);
    x.writeEndElement();
    Account(x, "CdtrAcct", t.creditor.iban);
    if (!t.purpose.empty()) {
        x.writeStartElement("Purp");
        Text(x, "Cd", t.purpose);
        x.writeEndElement();
    }
    if (!t.creditorReference.empty()) {
        x.writeStartElement("RmtInf");
        x.writeStartElement("Strd");
        x.writeStartElement("CdtrRefInf");
        x.writeStartElement("Tp");
        x.writeStartElement("CdOrPrtry");
        Text(x, "Cd", "SCOR");
        x.writeEndElement();
        x.writeEndElement();
        Text(x, "Ref", t.creditorReference);
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndElement();
    } else if (!t.remittance.empty()) {
        x.writeStartElement("RmtInf");
        Text(x, "Ustrd", t.remittance);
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
    QXmlStreamWriter x(&bytes);
    x.setAutoFormatting(true);
    x.setAutoFormattingIndent(1);
    x.writeStartDocument();
    x.writeDefaultNamespace("urn:iso:std:iso:20022:tech:xsd:pain.001.001.09");
    x.writeStartElement("Document");
    x.writeStartElement("CstmrCdtTrfInitn");
    x.writeStartElement("GrpHdr");
    Text(x, "MsgId", file.messageId);
    x.writeTextElement("CreDtTm", file.created.toString("yyyy-MM-ddTHH:mm:ss"));
    Text(x, "NbOfTxs", std::to_string(file.Transactions()));
    Text(x, "CtrlSum", CentsText(file.ControlSum()));
    x.writeStartElement("InitgPty");
    Text(x, "Nm", file.initiator);
    x.writeEndElement();
    x.writeEndElement();
    for (const PaymentBlock& block : file.blocks) {
        if (block.transfers.empty()) continue;
        x.writeStartElement("PmtInf");
        Text(x, "PmtInfId", block.id);
        Text(x, "PmtMtd", "TRF");
        Text(x, "NbOfTxs", std::to_string(block.transfers.size()));
        Text(x, "CtrlSum", CentsText(block.ControlSum()));
        x.writeStartElement("PmtTpInf");
        x.writeStartElement("SvcLvl");
        Text(x, "Cd", "SEPA");
        x.writeEndElement();
        if (!block.categoryPurpose.empty()) {
            x.writeStartElement("CtgyPurp");
            Text(x, "Cd", block.categoryPurpose);
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeStartElement("ReqdExctnDt");
        x.writeTextElement("Dt", file.execution.toString("yyyy-MM-dd"));
        x.writeEndElement();
        x.writeStartElement("Dbtr");
        Text(x, "Nm", file.debtor.name);
        Address(x, file.debtor.address);
        x.writeEndElement();
        Account(x, "DbtrAcct", file.debtor.iban);
        x.writeStartElement("DbtrAgt");
        x.writeStartElement("FinInstnId");
        if (!file.debtor.bic.empty()) {
            Text(x, "BICFI", file.debtor.bic);
        } else {
            x.writeStartElement("Othr");
            Text(x, "Id", "NOTPROVIDED");
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeEndElement();
        Text(x, "ChrgBr", "SLEV");
        for (const Transfer& t : block.transfers) Transaction(x, t);
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return bytes;
}

}  // namespace payments
