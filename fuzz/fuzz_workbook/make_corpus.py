#!/usr/bin/python3
# Writes the seed workbooks into corpus/: tiny .xlsx packages made by hand, .xls files by xlwt.
# Seeds stay below the 4096 bytes the fuzz runs read.
import os
import sys
import zipfile

import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, 'corpus')
MAIN = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
PKG = 'http://schemas.openxmlformats.org/package/2006/relationships'


def xlsx(name, sheets, strings=None, styles=None, raw_strings=None, targets=None):
    book = ''.join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (n, i, i)
                   for i, (n, _) in enumerate(sheets, 1))
    targets = targets or list(range(1, len(sheets) + 1))
    rels = ''.join('<Relationship Id="rId%d" Type="%s/worksheet" Target="worksheets/sheet%d.xml"/>' % (i, REL, t)
                   for i, t in enumerate(targets, 1))
    with zipfile.ZipFile(os.path.join(OUT, name), 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('xl/workbook.xml', '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="%s" xmlns:r="%s">'
                   '<sheets>%s</sheets></workbook>' % (MAIN, REL, book))
        z.writestr('xl/_rels/workbook.xml.rels', '<?xml version="1.0" encoding="UTF-8"?>'
                   '<Relationships xmlns="%s">%s</Relationships>' % (PKG, rels))
        for i, (_, rows) in enumerate(sheets, 1):
            if rows is None:
                continue
            z.writestr('xl/worksheets/sheet%d.xml' % i, '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="%s">'
                       '<sheetData>%s</sheetData></worksheet>' % (MAIN, rows))
        if strings is not None:
            z.writestr('xl/sharedStrings.xml', '<?xml version="1.0" encoding="UTF-8"?><sst xmlns="%s">%s</sst>'
                       % (MAIN, ''.join('<si><t>%s</t></si>' % s for s in strings)))
        if raw_strings is not None:
            z.writestr('xl/sharedStrings.xml', '<?xml version="1.0" encoding="UTF-8"?><sst xmlns="%s">%s</sst>'
                       % (MAIN, raw_strings))
        if styles is not None:
            z.writestr('xl/styles.xml', '<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="%s">%s</styleSheet>'
                       % (MAIN, styles))


def package(name, parts):
    with zipfile.ZipFile(os.path.join(OUT, name), 'w', zipfile.ZIP_DEFLATED) as z:
        for part, data in parts:
            z.writestr(part, data)


def workbook_part(ids):
    return ('<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="%s" xmlns:r="%s"><sheets>%s</sheets></workbook>'
            % (MAIN, REL, ''.join('<sheet name="T%d" sheetId="%d" r:id="%s"/>' % (i, i, r)
                                  for i, r in enumerate(ids, 1))))


def rels_part(targets):
    return ('<Relationships xmlns="%s">%s</Relationships>'
            % (PKG, ''.join('<Relationship Id="%s" Type="%s/worksheet" Target="%s"/>' % (i, REL, t)
                            for i, t in targets)))


def utf16(xml):
    return ('<?xml version="1.0" encoding="UTF-16"?>' + xml).encode('utf-16')


def xls(name, sheets):
    book = xlwt.Workbook()
    for title, cells in sheets:
        sheet = book.add_sheet(title)
        for (row, column), value in cells.items():
            sheet.write(row, column, value)
    book.save(os.path.join(OUT, name))


os.makedirs(OUT, exist_ok=True)
# Insurance number, days and amounts as a spreadsheet program keeps them.
xlsx('zuschlaege.xlsx', [('Daten',
     '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>'
     '<row r="2"><c r="A2" t="s"><v>2</v></c><c r="B2"><v>360</v></c><c r="C2" t="s"><v>3</v></c></row>'
     '<row r="3"><c r="A3"><v>2345020281</v></c><c r="B3"><v>240</v></c><c r="C3"><v>99.5</v></c></row>')],
     ['SV-Nummer', 'Tage', '1234 010180', '1.234,56'])
# Inline texts, a truth value, a cell without value and cells without reference.
xlsx('werte.xlsx', [('Erste', '<row><c t="inlineStr"><is><t> 1234  010180 </t></is></c><c t="b"><v>1</v></c>'
                               '<c r="D1" s="1"/><c><v>1e308</v></c></row>'),
                    ('Zweite', '<row r="2"><c r="B2"><v>-0.30000000000000004</v></c></row>')])
# A row numbered with the largest int, then a row without number.
xlsx('ueberlauf.xlsx', [('Daten', '<row r="2147483647"/><row><c><v>1</v></c></row>')])
xls('zwei_tabellen.xls', [('Erste', {(0, 0): '1234 010180', (0, 1): 360, (0, 2): '1.234,56'}),
                          ('Zweite', {(2, 3): 12.5})])
# Formula results (number, text, truth value), a truth value, dates and times by their formats.
book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('Formeln')
sheet.write(0, 0, xlwt.Formula('1+2'))
sheet.write(0, 1, xlwt.Formula('"Gr\u00fc\u00dfe "&"\u20ac"'))
sheet.write(0, 2, xlwt.Formula('1=1'))
sheet.write(0, 3, True)
sheet.write(1, 0, 40242, xlwt.easyxf(num_format_str='DD.MM.YYYY'))
sheet.write(1, 1, 40242.52, xlwt.easyxf(num_format_str='DD.MM.YYYY hh:mm'))
sheet.write(1, 2, 0.75, xlwt.easyxf(num_format_str='[$-407]hh:mm:ss'))
sheet.write(1, 3, 1.5, xlwt.easyxf(num_format_str='[h]:mm'))
book.save(os.path.join(OUT, 'formeln.xls'))
# Rich-text runs (nested too) and phonetic runs in the shared strings.
xlsx('runs.xlsx', [('Runs', '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>'
                            '<c r="C1" t="inlineStr"><is><r><t>in</t></r><r><t>line</t></r></is></c></row>')],
     raw_strings='<si><r><rPr><b/></rPr><t>Gr\u00fc</t></r><r><t xml:space="preserve">\u00dfe \u20ac</t></r>'
                 '<rPh sb="0" eb="1"><t>x</t></rPh></si>'
                 '<si><r><r><r><t>tief</t></r></r><t>er</t></r></si>')
# Many sheets that all show one sheet part.
xlsx('viele_tabellen.xlsx', [('T%d' % i, '<row r="1"><c r="A1"><v>%d</v></c></row>' % i if i == 1 else None)
                             for i in range(1, 61)], targets=[1] * 60)
# Formulas with and without stored results, and dates and times by their cell styles.
xlsx('formeln.xlsx', [('Formeln', '<row r="1"><c r="A1"><v>1234.28</v></c><c r="B1"><f>A1*2</f><v></v></c>'
                                  '<c r="C1"><f>A1+1</f><v>1235.28</v></c><c r="D1"><f>A1</f></c>'
                                  '<c r="E1" t="str"><f>"a"</f><v>a</v></c><c r="F1" t="e"><f>1/0</f><v>#DIV/0!</v></c></row>'
                                  '<row r="2"><c r="A2" s="1"><v>40242</v></c><c r="B2" s="2"><v>40242.5</v></c>'
                                  '<c r="C2" s="3"><v>0.75</v></c><c r="D2" s="4"><v>1.5</v></c></row>')],
     styles='<numFmts count="2"><numFmt numFmtId="164" formatCode="DD.MM.YYYY hh:mm"/>'
            '<numFmt numFmtId="165" formatCode="[h]:mm"/></numFmts>'
            '<cellXfs count="5"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="21"/>'
            '<xf numFmtId="165"/></cellXfs>')
xlsx('datum.xlsx', [('Daten', '<row r="1"><c r="A1" s="1"><v>38780</v></c></row>')],
     styles='<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs>')
# Formulas saved without results by a writer that does not calculate, over several sheets.
book = xlwt.Workbook(encoding='utf-8')
for i in range(3):
    sheet = book.add_sheet('Blatt%d' % i)
    sheet.write(0, 0, 1234.28)
    sheet.write(0, 1, xlwt.Formula('A1*2'))
book.save(os.path.join(OUT, 'ohne_ergebnis.xls'))
# 400 sheets that all name one relationship whose target is a megabyte long.
package('ein_ziel.xlsx', [('xl/workbook.xml', workbook_part(['rId1'] * 400)),
                          ('xl/_rels/workbook.xml.rels',
                           '<?xml version="1.0" encoding="UTF-8"?>' +
                           rels_part([('rId1', 'worksheets/' + 'a' * ((1 << 20) - 300) + '.xml')])),
                          ('xl/worksheets/sheet1.xml', '<worksheet xmlns="%s"><sheetData><row r="1"><c r="A1">'
                           '<v>7</v></c></row></sheetData></worksheet>' % MAIN)])
# Parts in UTF-16 and a text in ISO-8859-1.
SHEET = ('<worksheet xmlns="%s"><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>1.5</v></c></row>'
         '</sheetData></worksheet>' % MAIN)
package('utf16.xlsx', [('xl/workbook.xml', utf16(workbook_part(['rId1', 'rId2'])[38:])),
                       ('xl/_rels/workbook.xml.rels',
                        utf16(rels_part([('rId1', 'worksheets/sheet1.xml'), ('rId2', 'worksheets/sheet2.xml')]))),
                       ('xl/worksheets/sheet1.xml', utf16(SHEET)),
                       ('xl/worksheets/sheet2.xml', '<?xml version="1.0" encoding="UTF-8"?>' + SHEET),
                       ('xl/sharedStrings.xml', ('<?xml version="1.0" encoding="ISO-8859-1"?><sst xmlns="%s"><si><t>'
                                                 'Gr\u00fc\u00df</t></si></sst>' % MAIN).encode('latin-1'))])
