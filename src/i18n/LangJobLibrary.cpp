#include "LangJobLibrary.h"

const char* const kJobLibraryColumnKeys[19] = {
    "colFile",      "colDownloaded", "colStartDate",   "colModel",         "colSerialNo",
    "colJobCode",   "colSiteName",   "colStationCode", "colFilterID",      "colOperators",
    "colFinalWt",   "colInitialWt",  "colDeltaWt",     "colActConc",       "colStdConc",
    "colFlowVsSet", "colAmendments", "colLastAmended", "colChangedOutside"};

TsiLang MakeJobLibraryTable() {
    TsiLang t("TfrmJobLibrary");
    t.Add(TLangKind::Caption, "TfrmJobLibrary", "Job Library", "Biblioteca de trabajos");
    t.Add(TLangKind::Caption, "lblSearch", "&Search:", "&Buscar:");
    t.Add(TLangKind::Caption, "chkAwaitingWeights", "&Awaiting weights", "&Pendientes de pesar");
    t.Add(TLangKind::Caption, "chkFlowOutside", "&Flow outside tolerance",
          "&Caudal fuera de tolerancia");
    t.Add(TLangKind::Caption, "chkChangedOutside", "Changed o&utside", "Modificados f&uera");
    t.Add(TLangKind::Caption, "chkFrom", "Started f&rom", "Iniciados &desde");
    t.Add(TLangKind::Caption, "chkTo", "&to", "&hasta");
    t.Add(TLangKind::Caption, "btnOpen", "&Open", "&Abrir");
    t.Add(TLangKind::Caption, "btnExportCsv", "&Export CSV...", "&Exportar CSV...");
    t.Add(TLangKind::Caption, "btnPrintPdf", "&Print PDF...", "&Imprimir PDF...");
    t.Add(TLangKind::Caption, "btnTrends", "Tre&nds...", "Te&ndencias...");
    t.Add(TLangKind::Caption, "btnRescan", "Re&scan", "&Volver a leer");
    t.Add(TLangKind::Caption, "btnClose", "Close", "Cerrar");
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
    t.Add(TLangKind::Hint, "btnExportCsv", "Export the chosen jobs to a CSV table",
          "Exporta los trabajos elegidos a una tabla CSV");
    t.Add(TLangKind::Hint, "btnPrintPdf", "Print the reports of the chosen jobs to one PDF file",
          "Imprime los informes de los trabajos elegidos en un archivo PDF");
    t.Add(TLangKind::Hint, "btnTrends",
          "Draw the jobs listed as concentration by site or flow by sampler over time",
          "Dibuja los trabajos listados como concentración por sitio o caudal por muestreador "
          "en el tiempo");
    t.Add(TLangKind::Hint, "btnRescan", "Read the whole data folder again",
          "Vuelve a leer toda la carpeta de datos");
    t.Add(TLangKind::Message, "colFile", "File", "Archivo");
    t.Add(TLangKind::Message, "colDownloaded", "Downloaded", "Transferido");
    t.Add(TLangKind::Message, "colStartDate", "Start date", "Fecha de inicio");
    t.Add(TLangKind::Message, "colModel", "Model", "Modelo");
    t.Add(TLangKind::Message, "colSerialNo", "Serial No", "Número de serie");
    t.Add(TLangKind::Message, "colJobCode", "Job Code", "Código del trabajo");
    t.Add(TLangKind::Message, "colSiteName", "Site Name", "Nombre del sitio");
    t.Add(TLangKind::Message, "colStationCode", "Station Code", "Código de estación");
    t.Add(TLangKind::Message, "colFilterID", "Filter ID", "ID del filtro");
    t.Add(TLangKind::Message, "colOperators", "Operators", "Operadores");
    t.Add(TLangKind::Message, "colFinalWt", "Final Wt", "Peso final");
    t.Add(TLangKind::Message, "colInitialWt", "Initial Wt", "Peso inicial");
    t.Add(TLangKind::Message, "colDeltaWt", "Delta Wt", "Peso delta");
    t.Add(TLangKind::Message, "colActConc", "Actual Conc.", "Conc. real");
    t.Add(TLangKind::Message, "colStdConc", "Std. Conc.", "Conc. estándar");
    t.Add(TLangKind::Message, "colFlowVsSet", "Flow vs set", "Caudal vs fijado");
    t.Add(TLangKind::Message, "colAmendments", "Amendments", "Enmiendas");
    t.Add(TLangKind::Message, "colLastAmended", "Last amended", "Última enmienda");
    t.Add(TLangKind::Message, "colChangedOutside", "Changed outside", "Modificado fuera");
    t.Add(TLangKind::Message, "rsFlowOutside", "outside tolerance", "fuera de tolerancia");
    t.Add(TLangKind::Message, "rsJobs1", "1 job", "1 trabajo");
    t.Add(TLangKind::Message, "rsJobsN", "%1 jobs", "%1 trabajos");
    t.Add(TLangKind::Message, "rsJobsOf1", "%1 of 1 job", "%1 de 1 trabajo");
    t.Add(TLangKind::Message, "rsJobsOfN", "%1 of %2 jobs", "%1 de %2 trabajos");
    t.Add(TLangKind::Message, "rsNotRead1", "1 file not read", "1 archivo no leído");
    t.Add(TLangKind::Message, "rsNotReadN", "%1 files not read", "%1 archivos no leídos");
    t.Add(TLangKind::Message, "rsNotReadHint", "Click to see which files and why",
          "Pulse para ver qué archivos y por qué");
    t.Add(TLangKind::Message, "rsNotReadTitle", "Files not read", "Archivos no leídos");
    t.Add(TLangKind::Message, "rsNoneChosen", "Choose one or more jobs first.",
          "Elija primero uno o más trabajos.");
    t.Add(TLangKind::Message, "rsExportTitle", "Export Jobs to CSV", "Exportar trabajos a CSV");
    t.Add(TLangKind::Message, "rsPrintTitle", "Print Job Reports to PDF",
          "Imprimir informes de trabajos en PDF");
    t.Add(TLangKind::Message, "rsCsvFilter", "CSV tables (*.csv)", "Tablas CSV (*.csv)");
    t.Add(TLangKind::Message, "rsPdfFilter", "PDF files (*.pdf)", "Archivos PDF (*.pdf)");
    return t;
}
