#!/usr/bin/python3
"""Prints what a spreadsheet program finds in an .xlsx file, read with openpyxl: the sheet,
its frozen panes and filter, column widths, then every cell that holds something with the
type it was stored as. One fact a line, fields separated by tabs; backslash, tab, CR and LF in
values are written as \\\\, \\t, \\r and \\n."""
import datetime
import sys

import openpyxl


def escaped(text):
    return (text.replace("\\", "\\\\").replace("\t", "\\t").replace("\r", "\\r")
            .replace("\n", "\\n"))


book = openpyxl.load_workbook(sys.argv[1])
sheet = book.active
print("sheet\t" + sheet.title)
print("freeze\t" + str(sheet.freeze_panes))
print("filter\t" + str(sheet.auto_filter.ref))
for letter, dimension in sorted(sheet.column_dimensions.items()):
    if dimension.width:
        print("width\t%s\t%g" % (letter, dimension.width))
for row in sheet.iter_rows():
    for cell in row:
        value = cell.value
        if value is None:
            continue
        if isinstance(value, datetime.datetime):
            kind, text = "date", value.isoformat()
        elif isinstance(value, bool):
            kind, text = "bool", str(value)
        elif isinstance(value, (int, float)):
            kind, text = "number", repr(float(value))
        else:
            kind, text = "text", escaped(str(value))
        print("cell\t%s\t%s\t%s" % (cell.coordinate, kind, text))
