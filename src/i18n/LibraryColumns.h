// The job library's columns, in the order its table shows them: one table that the rows, the
// table model, the window's widths, the language table's captions and the command line's list
// all read, so that a column is added here and nowhere else. Standard C++ only, so that the
// language tables below the library can read it too.
#pragma once

#include <array>
#include <cstddef>
#include <string>

enum class TLibraryColumn {
    File,
    Downloaded,
    StartDate,
    Model,
    SerialNo,
    JobCode,
    SiteName,
    StationCode,
    FilterID,
    Operators,
    FinalWt,
    InitialWt,
    DeltaWt,
    ActConc,
    StdConc,
    FlowVsSet,
    Amendments,
    LastAmended,
    ChangedOutside,
};
inline constexpr int kLibraryColumnCount = static_cast<int>(TLibraryColumn::ChangedOutside) + 1;

// How a column's values sort and stand: texts by letter, left aligned; dates and numbers by
// value (a missing one first), numbers right aligned.
enum class TLibraryColumnKind { Text, Date, Number };

struct TLibraryColumnInfo {
    TLibraryColumn Id;
    // The column's name for settings and language tables: its caption's message is "col" + Key.
    const char* Key;
    // The caption in English (the command line's header, the table's default) and in Spanish.
    const char* English;
    const char* Spanish;
    TLibraryColumnKind Kind;
    // Pixels, wide enough for the values the unit writes.
    int Width;
};

inline constexpr std::array<TLibraryColumnInfo, kLibraryColumnCount> kLibraryColumns = {{
    {TLibraryColumn::File, "File", "File", "Archivo", TLibraryColumnKind::Text, 190},
    {TLibraryColumn::Downloaded, "Downloaded", "Downloaded", "Transferido",
     TLibraryColumnKind::Date, 150},
    {TLibraryColumn::StartDate, "StartDate", "Start date", "Fecha de inicio",
     TLibraryColumnKind::Date, 150},
    {TLibraryColumn::Model, "Model", "Model", "Modelo", TLibraryColumnKind::Text, 70},
    {TLibraryColumn::SerialNo, "SerialNo", "Serial No", "Número de serie", TLibraryColumnKind::Text,
     70},
    {TLibraryColumn::JobCode, "JobCode", "Job Code", "Código del trabajo", TLibraryColumnKind::Text,
     90},
    {TLibraryColumn::SiteName, "SiteName", "Site Name", "Nombre del sitio",
     TLibraryColumnKind::Text, 140},
    {TLibraryColumn::StationCode, "StationCode", "Station Code", "Código de estación",
     TLibraryColumnKind::Text, 90},
    {TLibraryColumn::FilterID, "FilterID", "Filter ID", "ID del filtro", TLibraryColumnKind::Text,
     70},
    {TLibraryColumn::Operators, "Operators", "Operators", "Operadores", TLibraryColumnKind::Text,
     110},
    {TLibraryColumn::FinalWt, "FinalWt", "Final Wt", "Peso final", TLibraryColumnKind::Number, 75},
    {TLibraryColumn::InitialWt, "InitialWt", "Initial Wt", "Peso inicial",
     TLibraryColumnKind::Number, 75},
    {TLibraryColumn::DeltaWt, "DeltaWt", "Delta Wt", "Peso delta", TLibraryColumnKind::Number, 70},
    {TLibraryColumn::ActConc, "ActConc", "Actual Conc.", "Conc. real", TLibraryColumnKind::Number,
     85},
    {TLibraryColumn::StdConc, "StdConc", "Std. Conc.", "Conc. estándar", TLibraryColumnKind::Number,
     85},
    {TLibraryColumn::FlowVsSet, "FlowVsSet", "Flow vs set", "Caudal vs fijado",
     TLibraryColumnKind::Number, 190},
    {TLibraryColumn::Amendments, "Amendments", "Amendments", "Enmiendas",
     TLibraryColumnKind::Number, 90},
    {TLibraryColumn::LastAmended, "LastAmended", "Last amended", "Última enmienda",
     TLibraryColumnKind::Text, 190},
    {TLibraryColumn::ChangedOutside, "ChangedOutside", "Changed outside", "Modificado fuera",
     TLibraryColumnKind::Text, 260},
}};

namespace library_columns_detail {
constexpr bool complete() {
    for (size_t i = 0; i < kLibraryColumns.size(); ++i) {
        const TLibraryColumnInfo& c = kLibraryColumns[i];
        if (static_cast<size_t>(c.Id) != i || !c.Key || !c.English || !c.Spanish || c.Width <= 0)
            return false;
    }
    return true;
}
} // namespace library_columns_detail
// Every column has its row, in the enumeration's order, with every field filled.
static_assert(library_columns_detail::complete(),
              "kLibraryColumns out of step with TLibraryColumn");

inline const TLibraryColumnInfo& LibraryColumnInfo(TLibraryColumn column) {
    return kLibraryColumns[static_cast<size_t>(column)];
}

// The message key of a column's caption in the library's language table.
inline std::string LibraryColumnMessageKey(TLibraryColumn column) {
    return std::string("col") + LibraryColumnInfo(column).Key;
}
