/*
 * Builds the language table of the Trends view TfrmTrends and returns it by value. Captions and
 * hints come first, keyed by control name. Then come the message texts of the charts' titles and
 * axes, the statistics columns, the notices of jobs not drawn, the tooltip and legend texts, and
 * the export dialogs. Each entry has its English and Spanish text. Slots numbered %1 and %2 mark
 * where counts and figures are written in.
 */
#include "LangTrends.h"

TsiLang MakeTrendsTable() {
    TsiLang t("TfrmTrends");
    t.Add(TLangKind::Caption, "TfrmTrends", "Trends", "Tendencias");
    // The letter after & is the control's access key. In both languages the window's keys here are
    // s, m, n, v, d and p, each used once, so a new or changed caption must not reuse one of them.
    t.Add(TLangKind::Caption, "rbBySite", "Concentration by &site", "Concentración por &sitio");
    t.Add(TLangKind::Caption, "rbBySampler", "Flow by sa&mpler", "Caudal por &muestreador");
    t.Add(TLangKind::Caption, "btnExportPng", "Export P&NG...", "Exportar P&NG...");
    t.Add(TLangKind::Caption, "btnExportSvg", "Export S&VG...", "Exportar S&VG...");
    t.Add(TLangKind::Caption, "btnExportData", "Export &data...", "Exportar &datos...");
    t.Add(TLangKind::Caption, "chkPeriod", "&Period:", "&Periodo:");
    // The hint names the same three choices as rsEachRun, rsMonthlyMean and rsAnnualMean below.
    // Likewise, cbxBasis's hint matches rsStandardConc and rsActualConc.
    t.Add(TLangKind::Hint, "cbxAveraging", "Each run, or the mean of each month or year",
          "Cada medición, o la media de cada mes o año");
    t.Add(TLangKind::Hint, "cbxBasis", "Concentration at standard or at actual conditions",
          "Concentración en condiciones estándar o reales");
    t.Add(TLangKind::Hint, "lstSeries", "Untick a site or sampler to leave it out",
          "Desmarque un sitio o muestreador para dejarlo fuera");
    t.Add(TLangKind::Hint, "grdStatistics",
          "Statistics of the runs drawn, per site or sampler; runs left out are counted",
          "Estadísticas de las mediciones dibujadas, por sitio o muestreador; se cuentan las "
          "excluidas");
    // rsEachRun, rsMonthlyMean and rsAnnualMean are the three choices of averaging.
    t.Add(TLangKind::Message, "rsEachRun", "Each run", "Cada medición");
    t.Add(TLangKind::Message, "rsMonthlyMean", "Monthly mean", "Media mensual");
    t.Add(TLangKind::Message, "rsAnnualMean", "Annual mean", "Media anual");
    t.Add(TLangKind::Message, "rsStandardConc", "Standard conditions", "Condiciones estándar");
    t.Add(TLangKind::Message, "rsActualConc", "Actual conditions", "Condiciones reales");
    // The rsCol... texts are column heads. rsColDrift carries its unit inside the text, so the
    // figures under it must be in percent per month.
    t.Add(TLangKind::Message, "rsColSite", "Site", "Sitio");
    t.Add(TLangKind::Message, "rsColSerial", "Serial No", "N.º de serie");
    t.Add(TLangKind::Message, "rsColValid", "Valid runs", "Mediciones válidas");
    t.Add(TLangKind::Message, "rsColCompleteness", "Completeness", "Completitud");
    t.Add(TLangKind::Message, "rsColMean", "Mean", "Media");
    t.Add(TLangKind::Message, "rsColMedian", "Median", "Mediana");
    t.Add(TLangKind::Message, "rsColP98", "98th percentile", "Percentil 98");
    t.Add(TLangKind::Message, "rsColMax", "Maximum", "Máximo");
    t.Add(TLangKind::Message, "rsColAbove", "Above reference", "Sobre la referencia");
    t.Add(TLangKind::Message, "rsColDrift", "Drift (%/month)", "Deriva (%/mes)");
    t.Add(TLangKind::Message, "rsColFirstOutside", "First outside tolerance",
          "Primera fuera de tolerancia");
    t.Add(TLangKind::Message, "rsColLeftOut", "Left out", "Excluidas");
    // The pattern in parentheses is the same in both languages, as it is for the PNG and SVG
    // filters below. Only the words before it are translated.
    t.Add(TLangKind::Message, "rsDataTitle", "Export Chart Data as CSV",
          "Exportar datos del gráfico como CSV");
    t.Add(TLangKind::Message, "rsDataFilter", "CSV tables (*.csv)", "Tablas CSV (*.csv)");
    // The hint lists both the mouse and the keyboard ways of naming and opening a point's job.
    // Each translation must keep both.
    t.Add(TLangKind::Hint, "chtTrend",
          "Hover a point, or walk the points with the arrow keys, to name its job; click it or "
          "press Enter to open the job",
          "Pase el ratón sobre un punto, o recorra los puntos con las flechas, para ver su "
          "trabajo; haga clic o pulse Intro para abrirlo");
    t.Add(TLangKind::Message, "rsSiteTitle", "Concentration by site", "Concentración por sitio");
    t.Add(TLangKind::Message, "rsSamplerTitle", "Flow by sampler", "Caudal por muestreador");
    t.Add(TLangKind::Message, "rsDateAxis", "Start date", "Fecha de inicio");
    t.Add(TLangKind::Message, "rsConcAxis", "Std. Conc. (µg/m³)", "Conc. estándar (µg/m³)");
    t.Add(TLangKind::Message, "rsFlowAxis", "Flow deviation from set (%)",
          "Desviación del caudal fijado (%)");
    // With %1 as 4, this reads "Other sites (4 sites)".
    t.Add(TLangKind::Message, "rsOtherSites", "Other sites (%1 sites)", "Otros sitios (%1 sitios)");
    t.Add(TLangKind::Message, "rsActConcAxis", "Actual Conc. (µg/m³)", "Conc. real (µg/m³)");
    // Each notice of jobs not drawn comes as a pair. The ...1 key holds the singular text with the
    // count written in, and the ...N key holds the plural with %1. With a count of 3,
    // rsImplausibleN reads "3 jobs with an implausible date not drawn".
    t.Add(TLangKind::Message, "rsImplausible1", "1 job with an implausible date not drawn",
          "1 trabajo con fecha inverosímil no dibujado");
    t.Add(TLangKind::Message, "rsImplausibleN", "%1 jobs with an implausible date not drawn",
          "%1 trabajos con fecha inverosímil no dibujados");
    t.Add(TLangKind::Message, "rsNegativeGain1", "1 job with a negative weight gain not drawn",
          "1 trabajo con ganancia de peso negativa no dibujado");
    t.Add(TLangKind::Message, "rsNegativeGainN", "%1 jobs with a negative weight gain not drawn",
          "%1 trabajos con ganancia de peso negativa no dibujados");
    t.Add(TLangKind::Message, "rsBadVolume1", "1 job with a zero or negative volume not drawn",
          "1 trabajo con volumen nulo o negativo no dibujado");
    t.Add(TLangKind::Message, "rsBadVolumeN", "%1 jobs with a zero or negative volume not drawn",
          "%1 trabajos con volumen nulo o negativo no dibujados");
    // rsMonthlyMeans and rsAnnualMeans say what a point stands for when averaging is on.
    // rsMeanOfRuns gives the number of runs behind one point.
    t.Add(TLangKind::Message, "rsMonthlyMeans", "Each point the mean of a month's runs",
          "Cada punto es la media de las mediciones de un mes");
    t.Add(TLangKind::Message, "rsAnnualMeans", "Each point the mean of a year's runs",
          "Cada punto es la media de las mediciones de un año");
    t.Add(TLangKind::Message, "rsMeanOfRuns", "Mean of %1 runs", "Media de %1 mediciones");
    // This text differs from rsNotInLegend below only by leaving out the hover advice.
    t.Add(TLangKind::Message, "rsNotInLegendFile", "%1 more series not in the legend",
          "%1 series más fuera de la leyenda");
    t.Add(TLangKind::Message, "rsNoSite", "(no site name)", "(sin nombre de sitio)");
    t.Add(TLangKind::Message, "rsNoSerial", "(no serial number)", "(sin número de serie)");
    t.Add(TLangKind::Message, "rsSerial", "Serial %1", "Serie %1");
    t.Add(TLangKind::Message, "rsNoWeights1", "1 job without weights not drawn",
          "1 trabajo sin pesos no dibujado");
    t.Add(TLangKind::Message, "rsNoWeightsN", "%1 jobs without weights not drawn",
          "%1 trabajos sin pesos no dibujados");
    t.Add(TLangKind::Message, "rsNoValue1", "1 job without a start date or value not drawn",
          "1 trabajo sin fecha de inicio o sin valor no dibujado");
    t.Add(TLangKind::Message, "rsNoValueN", "%1 jobs without a start date or value not drawn",
          "%1 trabajos sin fecha de inicio o sin valor no dibujados");
    // rsThinned takes two figures: with 500 of 2000 points drawn, it reads "500 of 2000 points
    // drawn: ...".
    t.Add(TLangKind::Message, "rsThinned",
          "%1 of %2 points drawn: the lowest and highest of each series per pixel column",
          "%1 de %2 puntos dibujados: el menor y el mayor de cada serie por columna de píxeles");
    // %1 is a serial number and %2 the tolerance. The 3 is fixed text, and the % after %2 is not a
    // numbered slot. With serial 1234 and tolerance 5, it reads "Serial 1234: last 3 runs outside
    // ±5 %".
    t.Add(TLangKind::Message, "rsLastRunsOutside", "Serial %1: last 3 runs outside ±%2 %",
          "Serie %1: últimas 3 mediciones fuera de ±%2 %");
    t.Add(TLangKind::Message, "rsTolerance", "Tolerance ±%1 %", "Tolerancia ±%1 %");
    t.Add(TLangKind::Message, "rsReference", "Reference line", "Línea de referencia");
    // The text is the same in both languages but is still given in full for Spanish.
    t.Add(TLangKind::Message, "rsReferenceCaption", "%1: %2 µg/m³", "%1: %2 µg/m³");
    // rsHollow and rsPointOutside both say that a point outside flow tolerance is drawn hollow.
    // rsHollow is capitalised to stand on a line of its own, while rsPointOutside is a lower-case
    // fragment.
    t.Add(TLangKind::Message, "rsHollow", "Hollow: outside flow tolerance",
          "Hueco: fuera de tolerancia de caudal");
    t.Add(TLangKind::Message, "rsPointOutside", "outside flow tolerance, drawn hollow",
          "fuera de tolerancia de caudal, dibujado hueco");
    t.Add(TLangKind::Message, "rsNotInLegend",
          "%1 more series not in the legend: hover a point to name it",
          "%1 series más fuera de la leyenda: pase el ratón sobre un punto para ver su nombre");
    t.Add(TLangKind::Message, "rsNoJobs", "No job to draw", "Ningún trabajo que dibujar");
    t.Add(TLangKind::Message, "rsPngTitle", "Export Chart as PNG", "Exportar gráfico como PNG");
    t.Add(TLangKind::Message, "rsSvgTitle", "Export Chart as SVG", "Exportar gráfico como SVG");
    t.Add(TLangKind::Message, "rsPngFilter", "PNG pictures (*.png)", "Imágenes PNG (*.png)");
    t.Add(TLangKind::Message, "rsSvgFilter", "SVG pictures (*.svg)", "Imágenes SVG (*.svg)");
    // The \n puts the place written to (%1) and the second slot on separate lines. Both languages
    // keep it.
    t.Add(TLangKind::Message, "rsExportFailed", "Unable to write to %1\n%2",
          "No se puede escribir en %1\n%2");
    return t;
}
