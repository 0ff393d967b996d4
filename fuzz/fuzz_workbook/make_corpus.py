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


def xlsx(name, sheets, strings=None):
    book = ''.join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (n, i, i)
                   for i, (n, _) in enumerate(sheets, 1))
    rels = ''.join('<Relationship Id="rId%d" Type="%s/worksheet" Target="worksheets/sheet%d.xml"/>' % (i, REL, i)
                   for i in range(1, len(sheets) + 1))
    with zipfile.ZipFile(os.path.join(OUT, name), 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('xl/workbook.xml', '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="%s" xmlns:r="%s">'
                   '<sheets>%s</sheets></workbook>' % (MAIN, REL, book))
        z.writestr('xl/_rels/workbook.xml.rels', '<?xml version="1.0" encoding="UTF-8"?>'
                   '<Relationships xmlns="%s">%s</Relationships>' % (PKG, rels))
        for i, (_, rows) in enumerate(sheets, 1):
            z.writestr('xl/worksheets/sheet%d.xml' % i, '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="%s">'
                       '<sheetData>%s</sheetData></worksheet>' % (MAIN, rows))
        if strings is not None:
            z.writestr('xl/sharedStrings.xml', '<?xml version="1.0" encoding="UTF-8"?><sst xmlns="%s">%s</sst>'
                       % (MAIN, ''.join('<si><t>%s</t></si>' % s for s in strings)))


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
