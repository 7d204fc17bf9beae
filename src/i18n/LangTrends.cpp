#include "LangTrends.h"

TsiLang MakeTrendsTable() {
    TsiLang t("TfrmTrends");
    t.Add(TLangKind::Caption, "TfrmTrends", "Trends", "Tendencias");
    t.Add(TLangKind::Caption, "rbBySite", "Concentration by &site", "Concentración por &sitio");
    t.Add(TLangKind::Caption, "rbBySampler", "Flow by sa&mpler", "Caudal por &muestreador");
    t.Add(TLangKind::Caption, "btnExportPng", "Export P&NG...", "Exportar P&NG...");
    t.Add(TLangKind::Caption, "btnExportSvg", "Export S&VG...", "Exportar S&VG...");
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
    t.Add(TLangKind::Message, "rsOtherSites", "Other sites", "Otros sitios");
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
    t.Add(TLangKind::Message, "rsThinned",
          "%1 of %2 points drawn: the lowest and highest of each series per pixel column",
          "%1 de %2 puntos dibujados: el menor y el mayor de cada serie por columna de píxeles");
    t.Add(TLangKind::Message, "rsLastRunsOutside", "Serial %1: last 3 runs outside ±%2 %",
          "Serie %1: últimas 3 mediciones fuera de ±%2 %");
    t.Add(TLangKind::Message, "rsTolerance", "Tolerance ±%1 %", "Tolerancia ±%1 %");
    t.Add(TLangKind::Message, "rsReference", "Reference line", "Línea de referencia");
    t.Add(TLangKind::Message, "rsReferenceCaption", "%1: %2 µg/m³", "%1: %2 µg/m³");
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
    t.Add(TLangKind::Message, "rsExportFailed", "Unable to write to %1\n%2",
          "No se puede escribir en %1\n%2");
    return t;
}
