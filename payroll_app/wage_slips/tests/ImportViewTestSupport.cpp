/*
 * Turns short slip descriptions into a CDGMIO of layout 2003 and year 2010, passing each record
 * through RecordBuilder and SetSatz as a full text line.
 */
#include "payroll_app/wage_slips/tests/ImportViewTestSupport.h"

#include <string>

#include "payroll_app/wage_slips/tests/RecordBuilder.h"

CDGMIO MakeImportIo(std::initializer_list<TestSlip> slips, int employer) {
    CDGMIO io;
    io.m_nLayout = 2003;
    DGMISatz i;
    i.SetSatz(2003, 2010, employer << 16,
              RecordBuilder(2003, 'I').number("Jahr", 2010).text("PLZ", "6020").text("Name", "Firma").line());
    io.m_ISaetze.push_back(i);
    int number = 0;
    for (const TestSlip& s : slips) {
        // "1234010180" is split into "1234" and the birth date "010180".
        const std::string versNr(s.versNr);
        DGMLSatz l;
        // Counting starts at 1, so employer 1 is 65536 and its slips are 65537, 65538 and so on.
        l.SetSatz(2003, (employer << 16) + ++number,
                  RecordBuilder(2003, 'L')
                      .text("VersNr", versNr.substr(0, 4))
                      .text("GebDatum", versNr.substr(4))
                      .text("Name", s.name)
                      .text("Von", s.von)
                      .text("Bis", s.bis)
                      .number("Jahr", 2010)
                      .amount("KZ245", s.kz245)
                      .line());
        io.m_LSaetze.push_back(l);
    }
    return io;
}
