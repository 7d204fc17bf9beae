/*
 * Builds the calibration window's language table of English and Spanish entries. It also defines
 * two arrays of caption keys, one for the grid and one for the history list. Each array holds the
 * same key strings that MakeCalibrateTable adds as messages, so a caption can be looked up by the
 * column's position. A key renamed in one place has to be renamed in the other too, or that
 * column's lookup finds no entry in this table.
 */
#include "LangCalibrate.h"

// Four keys, one per grid column from left to right, each matching a Message entry added below.
// The array's size has to agree with the extern declaration in the header.
const char* const kCalibrateGridColumnKeys[4] = {"colParameter", "colCurrent", "colUpdate",
                                                 "colNewValue"};
// Eight keys for the history list, left to right. Its parameter column uses colLogParameter, a key
// apart from the grid's colParameter though both read Parameter, so each list's caption can change
// alone.
const char* const kCalibrateHistoryColumnKeys[8] = {"colTime",   "colLogin",        "colModel",
                                                    "colSerial", "colLogParameter", "colBefore",
                                                    "colSent",   "colAfter"};

TsiLang MakeCalibrateTable() {
    // The table is named TfrmCalibrate, and its first entry keys the form's title by that same
    // name.
    TsiLang t("TfrmCalibrate");
    t.Add(TLangKind::Caption, "TfrmCalibrate", "Calibrate", "Calibración");
    // From here to actHistory the keys are action names rather than control names.
    t.Add(TLangKind::Caption, "actRefresh", "Refresh", "Actualizar");
    t.Add(TLangKind::Caption, "actLoad", "Load Param Set", "Cargar parámetros");
    t.Add(TLangKind::Caption, "actSave", "Save Param Set", "Guardar parámetros");
    t.Add(TLangKind::Caption, "actCurrent", "Save Current Params", "Guardar valores actuales");
    t.Add(TLangKind::Caption, "actAll", "Update All", "Marcar todos");
    t.Add(TLangKind::Caption, "actNone", "Update None", "Desmarcar todos");
    t.Add(TLangKind::Caption, "actSet", "Set Parameters", "Enviar parámetros");
    t.Add(TLangKind::Caption, "actSaveCal", "Save Unit Cal Values",
          "Guardar la calibración en la unidad");
    t.Add(TLangKind::Caption, "actResetCal", "Reset Unit Cal Values",
          "Restablecer la calibración de la unidad");
    t.Add(TLangKind::Caption, "actHistory", "History", "Historial");
    // The long note is one caption split into adjacent string literals, which the compiler joins
    // into one; the Spanish text is joined the same way.
    t.Add(TLangKind::Caption, "lblFileValues",
          "Rows in italics on amber are not listed by the unit: their current value was read "
          "from a parameter set file.",
          "Las filas en cursiva sobre fondo ámbar no figuran en la lista de la unidad: su valor "
          "actual se leyó de un archivo de parámetros.");

    // Column captions are added as messages under the keys kCalibrateGridColumnKeys lists, in the
    // same order.
    t.Add(TLangKind::Message, "colParameter", "Parameter", "Parámetro");
    t.Add(TLangKind::Message, "colCurrent", "Current Value", "Valor actual");
    t.Add(TLangKind::Message, "colUpdate", "Update", "Actualizar");
    t.Add(TLangKind::Message, "colNewValue", "New Value", "Valor nuevo");
    t.Add(TLangKind::Message, "sgDataName", "Calibration variables", "Variables de calibración");
    // rowFromFile makes the note's point for a single row, without the mention of italics and
    // amber.
    t.Add(TLangKind::Message, "rowFromFile",
          "Not listed by the unit: the current value was read from a parameter set file.",
          "No figura en la lista de la unidad: el valor actual se leyó de un archivo de "
          "parámetros.");

    t.Add(TLangKind::Message, "colTime", "Time", "Hora");
    t.Add(TLangKind::Message, "colLogin", "Login", "Usuario");
    t.Add(TLangKind::Message, "colModel", "Model", "Modelo");
    t.Add(TLangKind::Message, "colSerial", "Serial", "N.º de serie");
    t.Add(TLangKind::Message, "colLogParameter", "Parameter", "Parámetro");
    t.Add(TLangKind::Message, "colBefore", "Before", "Antes");
    t.Add(TLangKind::Message, "colSent", "Sent", "Enviado");
    t.Add(TLangKind::Message, "colAfter", "After", "Después");
    // HistoryTitle holds one %s in both languages and is filled with a single string, so any new
    // text keeps exactly one placeholder.
    t.Add(TLangKind::Message, "HistoryTitle", "History: %s", "Historial: %s");

    t.Add(TLangKind::Message, "dlgSaveSetTitle", "Save Parameter Set",
          "Guardar archivo de parámetros");
    t.Add(TLangKind::Message, "dlgLoadSetTitle", "Load Parameter Set",
          "Cargar archivo de parámetros");
    // A file dialog filter: the description and the pattern are split by a bar, and both languages
    // keep the same *.VPS pattern after it, so only the description is translated.
    t.Add(TLangKind::Message, "dlgSetFilter", "VRX Parameter Set (*.VPS)|*.VPS",
          "Archivo de parámetros VRX (*.VPS)|*.VPS");

    t.Add(TLangKind::Message, "dlgError", "Error", "Error");
    t.Add(TLangKind::Message, "dlgNothingM", "There is nothing to set!",
          "¡No hay nada que enviar!");
    t.Add(TLangKind::Message, "dlgNothingC", "No parameters were checked off to be set",
          "No se ha marcado ningún parámetro para enviar.");
    t.Add(TLangKind::Message, "dlgNotSentM", "Nothing was set!", "¡No se ha enviado nada!");
    // The %s here takes the name of the parameter whose new value holds the character.
    t.Add(TLangKind::Message, "dlgNotSentC",
          "The new value of %s holds a character that cannot be sent to the unit.",
          "El valor nuevo de %s contiene un carácter que no se puede enviar a la unidad.");
    t.Add(TLangKind::Message, "dlgSure", "Are You Sure?", "¿Está seguro?");
    t.Add(TLangKind::Message, "dlgSaveCalT", "Save", "Guardar");
    t.Add(TLangKind::Message, "dlgSaveCalM", "Save Calibration Values.",
          "Guardar los valores de calibración.");
    t.Add(TLangKind::Message, "dlgSaveCalC",
          "This will save the calibration values loaded into the unit in memory.",
          "Los valores de calibración cargados en la unidad se guardarán en su memoria.");
    t.Add(TLangKind::Message, "dlgRestoreT", "Restore", "Restablecer");
    t.Add(TLangKind::Message, "dlgRestoreM", "Restore Calibration Values to default.",
          "Restablecer los valores de calibración de fábrica.");
    t.Add(TLangKind::Message, "dlgRestoreC",
          "This will reset the calibration values to their default values.",
          "Los valores de calibración volverán a sus valores predeterminados.");
    t.Add(TLangKind::Message, "dlgConfirm", "Confirm", "Confirmar");
    // The \n breaks the message into two lines, after the file name that %s takes.
    t.Add(TLangKind::Message, "dlgReplaceM", "%s already exists.\nDo you want to replace it?",
          "%s ya existe.\n¿Desea reemplazarlo?");
    t.Add(TLangKind::Message, "dlgMarkedOnlyM", "Save only Parameters Marked for Update?",
          "¿Guardar solo los parámetros marcados para actualizar?");
    return t;
}
