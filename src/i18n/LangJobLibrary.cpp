/*
 * Builds the job library window's language table and takes its column captions from the column
 * list in LibraryColumns.h rather than spelling them out. Captions and hints share control names
 * as keys and are told apart by their kind. The status line's texts are Message entries with
 * numbered placeholders.
 */
#include "LangJobLibrary.h"

#include "LibraryColumns.h"

TsiLang MakeJobLibraryTable() {
    TsiLang t("TfrmJobLibrary");
    t.Add(TLangKind::Caption, "TfrmJobLibrary", "Job Library", "Biblioteca de trabajos");
    // An ampersand marks the letter underlined for reaching the control with Alt; each language
    // sets its own letter, as &Buscar against &Search.
    t.Add(TLangKind::Caption, "lblSearch", "&Search:", "&Buscar:");
    t.Add(TLangKind::Caption, "chkAwaitingWeights", "&Awaiting weights", "&Pendientes de pesar");
    t.Add(TLangKind::Caption, "chkFlowOutside", "&Flow outside tolerance",
          "&Caudal fuera de tolerancia");
    t.Add(TLangKind::Caption, "chkChangedOutside", "Changed o&utside", "Modificados f&uera");
    // chkFrom and chkTo read together as Started from ... to, each holding only its half of the
    // phrase.
    t.Add(TLangKind::Caption, "chkFrom", "Started f&rom", "Iniciados &desde");
    t.Add(TLangKind::Caption, "chkTo", "&to", "&hasta");
    t.Add(TLangKind::Caption, "btnOpen", "&Open", "&Abrir");
    t.Add(TLangKind::Caption, "btnExportCsv", "&Export...", "&Exportar...");
    t.Add(TLangKind::Caption, "btnPrintPdf", "&Print PDF...", "&Imprimir PDF...");
    t.Add(TLangKind::Caption, "btnTrends", "Tre&nds...", "Te&ndencias...");
    t.Add(TLangKind::Caption, "btnRescan", "Re&scan", "&Volver a leer");
    t.Add(TLangKind::Caption, "btnClose", "Close", "Cerrar");
    // Hints reuse the control names of the captions above, under their own kind.
    t.Add(TLangKind::Hint, "edtSearch",
          "Keeps the jobs whose any column contains the text, whatever its letter case and "
          "accents",
          "Conserva los trabajos en cuyas columnas aparece el texto, sin importar mayúsculas ni "
          "acentos");
    t.Add(TLangKind::Hint, "chkAwaitingWeights", "Jobs whose final or initial weight is missing",
          "Trabajos a los que les falta el peso final o el inicial");
    t.Add(TLangKind::Hint, "chkFlowOutside",
          "Jobs whose average flow strayed from the set flow beyond the tolerance",
          "Trabajos cuyo caudal medio se apartó del fijado más de la tolerancia");
    t.Add(TLangKind::Hint, "chkChangedOutside",
          "Jobs whose history does not check out: changed outside VRX Link",
          "Trabajos cuyo historial no cuadra: modificados fuera de VRX Link");
    t.Add(TLangKind::Hint, "btnOpen", "Open the chosen job in the job window (Enter)",
          "Abre el trabajo elegido en la ventana del trabajo (Intro)");
    t.Add(TLangKind::Hint, "btnExportCsv",
          "Export the chosen jobs to a spreadsheet workbook (.xlsx) or a CSV table",
          "Exporta los trabajos elegidos a un libro de hoja de cálculo (.xlsx) o a una tabla CSV");
    t.Add(TLangKind::Hint, "btnPrintPdf", "Print the reports of the chosen jobs to one PDF file",
          "Imprime los informes de los trabajos elegidos en un archivo PDF");
    t.Add(TLangKind::Hint, "btnTrends",
          "Draw the jobs listed as concentration by site or flow by sampler over time",
          "Dibuja los trabajos listados como concentración por sitio o caudal por muestreador "
          "en el tiempo");
    t.Add(TLangKind::Hint, "btnRescan", "Read the whole data folder again",
          "Vuelve a leer toda la carpeta de datos");
    // Adds one Message per entry in kLibraryColumns, keyed by LibraryColumnMessageKey of the
    // column's Id and carrying the column's own English and Spanish texts. A column added to that
    // list gets its caption here with no change to this function.
    for (const TLibraryColumnInfo& column : kLibraryColumns)
        t.Add(TLangKind::Message, LibraryColumnMessageKey(column.Id), column.English,
              column.Spanish);
    t.Add(TLangKind::Message, "rsFlowOutside", "outside tolerance", "fuera de tolerancia");
    // The count texts come in pairs, one for exactly one job and one for any other count, because
    // both languages change the noun after 1; a count of 1 has a text of its own.
    t.Add(TLangKind::Message, "rsJobs1", "1 job", "1 trabajo");
    t.Add(TLangKind::Message, "rsJobsN", "%1 jobs", "%1 trabajos");
    // In rsJobsOf1 and rsJobsOfN, %1 is the count shown and %2 the total; when the total is one
    // job, the 1 is written into the text.
    t.Add(TLangKind::Message, "rsJobsOf1", "%1 of 1 job", "%1 de 1 trabajo");
    t.Add(TLangKind::Message, "rsJobsOfN", "%1 of %2 jobs", "%1 de %2 trabajos");
    // %1 is a number of seconds.
    t.Add(TLangKind::Message, "rsCheckedEvery", "checked every %1 s", "comprobado cada %1 s");
    t.Add(TLangKind::Message, "rsNotRead1", "1 file not read", "1 archivo no leído");
    t.Add(TLangKind::Message, "rsNotReadN", "%1 files not read", "%1 archivos no leídos");
    t.Add(TLangKind::Message, "rsNotReadHint", "Click to see which files and why",
          "Pulse para ver qué archivos y por qué");
    t.Add(TLangKind::Message, "rsNotReadTitle", "Files not read", "Archivos no leídos");
    t.Add(TLangKind::Message, "rsNoneChosen", "Choose one or more jobs first.",
          "Elija primero uno o más trabajos.");
    t.Add(TLangKind::Message, "rsExportTitle", "Export Jobs", "Exportar trabajos");
    t.Add(TLangKind::Message, "rsPrintTitle", "Print Job Reports to PDF",
          "Imprimir informes de trabajos en PDF");
    t.Add(TLangKind::Message, "rsXlsxFilter", "Spreadsheet workbooks (*.xlsx)",
          "Libros de hoja de cálculo (*.xlsx)");
    t.Add(TLangKind::Message, "rsCsvFilter", "CSV tables (*.csv)", "Tablas CSV (*.csv)");
    // 32,767 is the most characters one .xlsx spreadsheet cell holds; the Spanish text writes it
    // as 32.767, with a period as its digit grouping.
    t.Add(TLangKind::Message, "rsCellsCut",
          "%1 cells were longer than a spreadsheet cell holds and were cut to 32,767 characters.",
          "%1 celdas eran más largas de lo que cabe en una celda de hoja de cálculo y se "
          "cortaron a 32.767 caracteres.");
    t.Add(TLangKind::Message, "rsPdfFilter", "PDF files (*.pdf)", "Archivos PDF (*.pdf)");
    return t;
}
