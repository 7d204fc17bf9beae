/*
 * Builds the job window's language table. Labels are keyed by their control names, many of them
 * the form's numbered Label controls, and buttons carry both captions and hints. The table also
 * holds the box shown on closing with changes, the flow check's texts and the History view's
 * captions. Two more boxes cover text a job file cannot hold and a save that met outside changes.
 * Font entries pair the design font with the font used in Spanish, and some caption entries give a
 * single text.
 */
#include "LangJobWindow.h"

TsiLang MakeJobWindowTable() {
    // The form's title is keyed by TfrmJob, the name the table itself is given.
    TsiLang t("TfrmJob");
    t.Add(TLangKind::Caption, "TfrmJob", "VRX Download Data",
          "Datos de la transferencia directa de Vela");
    t.Add(TLangKind::Caption, "lblProgramName", "VRX Air Samping System",
          "Sistema de Samping del aire de VRX");
    // The keys are the form's control names as they stand, so they change with the form's
    // controls.
    t.Add(TLangKind::Caption, "Label2", "Downloaded:", "Transferido:");
    t.Add(TLangKind::Caption, "Label4", "Version:", "Versión:");
    t.Add(TLangKind::Caption, "Label5", "Serial No:", "Número de Serie:");
    t.Add(TLangKind::Caption, "Label6", "Pump Time:", "Tiempo de la Bomba:");
    t.Add(TLangKind::Caption, "Label7", "Q Set (Lpm)", "Q fijó (LPM)");
    t.Add(TLangKind::Caption, "Label8", "Actual Total M3:", "Total Real M3:");
    t.Add(TLangKind::Caption, "Label9", "Std. Total M3:", "Total Estándar M3:");
    t.Add(TLangKind::Caption, "Label16", "Data File:", "Fichero de Datos:");
    t.Add(TLangKind::Caption, "Label17", "Job Code:", "Código del Trabajo:");
    t.Add(TLangKind::Caption, "Label18", "Site Name:", "Nombre del Sitio:");
    t.Add(TLangKind::Caption, "Label19", "Station Code:", "Código de Estación:");
    t.Add(TLangKind::Caption, "Label20", "Operators:", "Operadores:");
    t.Add(TLangKind::Caption, "Label21", "User 1:", "Usuario 1:");
    t.Add(TLangKind::Caption, "Label29", "User 2:", "Usuario 2: ");
    t.Add(TLangKind::Caption, "Label31", "Atmospheric Information:", "Información Atmosférica:");
    t.Add(TLangKind::Caption, "Label32", "Timer Information:", "Tiempo de Información:");
    t.Add(TLangKind::Caption, "Label33", "Concentration Data:", "Datos de la Concentración: ");
    // Label37 is a unit label translated here, while the unit labels from Label38 on give a single
    // text.
    t.Add(TLangKind::Caption, "Label37", "mm of Hg", "mm de Hg");
    t.Add(TLangKind::Caption, "Label40", "Max", "Máximo");
    t.Add(TLangKind::Caption, "Label41", "Min", "Minuto");
    t.Add(TLangKind::Caption, "Label42", "Avg", "Promedio");
    t.Add(TLangKind::Caption, "Label43", "Filter ID", "ID del Filtro");
    t.Add(TLangKind::Caption, "Label44", "Final Wt", "Peso Final");
    t.Add(TLangKind::Caption, "Label45", "Initial Wt", "Peso Inicial");
    t.Add(TLangKind::Caption, "Label46", "Delta Wt", "Peso del Delta");
    t.Add(TLangKind::Caption, "Label47", "Actual Conc.", "Conc. Real");
    t.Add(TLangKind::Caption, "Label48", "Std. Conc.", "Conc. Estándar");
    t.Add(TLangKind::Caption, "Label54", "Stop", "Parada");
    t.Add(TLangKind::Caption, "Label55", "Start", "Comienzo");
    t.Add(TLangKind::Caption, "Label56", "Date", "Fecha");
    t.Add(TLangKind::Caption, "Label57", "Time", "Tiempo");
    t.Add(TLangKind::Caption, "Label3", "Notes:", "Notas:");
    // btnSave to btnHistory are the window's buttons; their hints come under the same keys, with
    // btnHistory's hint right after its caption.
    t.Add(TLangKind::Caption, "btnSave", "Save", "Excepto");
    t.Add(TLangKind::Caption, "btnPrint", "Print", "Impresión");
    t.Add(TLangKind::Caption, "btnHelp", "Help", "Ayuda");
    t.Add(TLangKind::Caption, "btnClose", "Close", "Cierre");
    t.Add(TLangKind::Caption, "btnHistory", "History", "Historial");
    t.Add(TLangKind::Hint, "btnHistory", "Where the job came from and every change to it.",
          "De dónde viene el trabajo y cada cambio que se le hizo.");
    // Its wording matches rsChangedOutside and rsHistOutside below, but they are separate keys, so
    // each place's text can change alone.
    t.Add(TLangKind::Caption, "lblChangedOutside",
          "This file was changed outside VRX Link since it was last saved",
          "Este archivo se modificó fuera de VRX Link desde la última vez que se guardó");
    t.Add(TLangKind::Hint, "btnSave", "Save the dowloaded data to a file.",
          "Excepto los datos dowloaded a un archivo.");
    t.Add(TLangKind::Hint, "btnPrint", "Print the above data.", "Imprima los datos antedichos.");
    t.Add(TLangKind::Hint, "btnHelp", "Detailed help and explainations.",
          "Ayuda y explainations detallados.");
    t.Add(TLangKind::Hint, "edtFinalWt", "Enter the final weight of the filter",
          "Incorpore el peso final del filtro");
    t.Add(TLangKind::Hint, "edtInitialWt", "Enter the initial weight of the filter",
          "Incorpore el peso inicial del filtro");
    t.Add(TLangKind::Hint, "edtFilterID", "Enter Filter ID",
          "Incorpore la identificación del filtro");
    // The hints for edtFinalWt, edtInitialWt, edtFilterID and memNotes are keyed by edit control
    // names that get no caption in this table.
    t.Add(TLangKind::Hint, "memNotes", "Enter any notes here", "Incorpore cualquier nota aquí");
    t.Add(TLangKind::Hint, "btnClose", "Close window", "Ventana cercana");
    // rsJobChgT, rsJobChgQ and rsJobChgM1 to rsJobChgM4 are the parts of one question about
    // unsaved changes. M2 to M4 name the Yes, No and Cancel buttons, whose dialog captions the
    // main window's table holds.
    t.Add(TLangKind::Message, "rsJobChgT", "Job Data Changed", "Datos del Trabajo Cambiados");
    t.Add(TLangKind::Message, "rsJobChgQ", "Save Changes?", "¿Cambios de la reserva?");
    t.Add(TLangKind::Message, "rsJobChgM1", "The Job Data has changed.",
          "Los Datos del Trabajo han cambiado.");
    t.Add(TLangKind::Message, "rsJobChgM2", "If you want to save the changes you made click Yes.",
          "Si usted quiere ahorrar los cambios usted hizo tecleo sí.");
    t.Add(TLangKind::Message, "rsJobChgM3", "To close without saving your changes click No.",
          "Para cerrarse sin el ahorro de sus cambios chasque el No.");
    t.Add(TLangKind::Message, "rsJobChgM4", "To not close the Job file click Cancel",
          "Para no cerrar la cancelación del tecleo del archivo de trabajo");
    // Row names and units keep their English texts in Spanish.
    t.Add(TLangKind::Caption, "Label34", "BP");
    t.Add(TLangKind::Caption, "Label35", "Ta");
    t.Add(TLangKind::Caption, "Label36", "Q");
    t.Add(TLangKind::Caption, "Label38", "°C");
    t.Add(TLangKind::Caption, "Label39", "Lpm");
    // Label49 to Label51 each read mg, and Label52 and Label53 read µg/M³; each needs an entry of
    // its own because each key names one control.
    t.Add(TLangKind::Caption, "Label49", "mg");
    t.Add(TLangKind::Caption, "Label50", "mg");
    t.Add(TLangKind::Caption, "Label51", "mg");
    t.Add(TLangKind::Caption, "Label52", "µg/M³");
    t.Add(TLangKind::Caption, "Label53", "µg/M³");
    t.Add(TLangKind::Caption, "Label58", "ET");
    // In Spanish the window and its controls with fonts of their own use Tahoma.
    t.Add(TLangKind::Font, "TfrmJob", "MS Sans Serif", "Tahoma");
    // Each Font entry gives the design font first and the Spanish font second. lblSysName appears
    // only here, with no caption in this table, and the headings Label31 to Label33 get fonts of
    // their own.
    t.Add(TLangKind::Font, "lblProgramName", "Arial", "Tahoma");
    t.Add(TLangKind::Font, "lblSysName", "MS Sans Serif", "Tahoma");
    t.Add(TLangKind::Font, "Label31", "MS Sans Serif", "Tahoma");
    t.Add(TLangKind::Font, "Label32", "MS Sans Serif", "Tahoma");
    t.Add(TLangKind::Font, "Label33", "MS Sans Serif", "Tahoma");
    // The flow check under the atmospheric block.
    t.Add(TLangKind::Message, "rsFlowVsSet", "Flow vs set:", "Flujo frente al fijado:");
    // rsFlowOutside is also added to the job library's table; each table holds its own copy, so
    // the two texts part ways if only one is changed.
    t.Add(TLangKind::Message, "rsFlowOutside", "outside tolerance", "fuera de tolerancia");
    // The History view.
    t.Add(TLangKind::Message, "rsHistTitle", "Job History", "Historial del Trabajo");
    t.Add(TLangKind::Message, "rsHistClose", "Close", "Cerrar");
    t.Add(TLangKind::Message, "rsHistWhen", "When", "Cuándo");
    t.Add(TLangKind::Message, "rsHistWho", "Who", "Quién");
    t.Add(TLangKind::Message, "rsHistWhat", "What", "Qué");
    t.Add(TLangKind::Message, "rsHistField", "Field", "Campo");
    t.Add(TLangKind::Message, "rsHistOld", "Old value", "Valor anterior");
    t.Add(TLangKind::Message, "rsHistNew", "New value", "Valor nuevo");
    t.Add(TLangKind::Message, "rsHistDownloaded", "Downloaded", "Transferido");
    t.Add(TLangKind::Message, "rsHistEntered", "Entered", "Introducido");
    t.Add(TLangKind::Message, "rsHistAmended", "Amended", "Modificado");
    t.Add(TLangKind::Message, "rsHistOutside", "File changed outside VRX Link",
          "Archivo modificado fuera de VRX Link");
    // rsHistChangedOutside is the short form and rsChangedOutside starts in lower case, unlike
    // rsHistOutside; each keeps its casing in Spanish too.
    t.Add(TLangKind::Message, "rsHistChangedOutside", "Changed outside", "Modificado fuera");
    t.Add(TLangKind::Message, "rsChangedOutside", "changed outside VRX Link",
          "modificado fuera de VRX Link");
    t.Add(TLangKind::Message, "rsHistDamaged", "Damaged history line",
          "Línea del historial dañada");
    // The box when text a job file cannot hold is typed or pasted.
    t.Add(TLangKind::Message, "rsNot1252T", "Text not kept", "Texto no guardado");
    // rsNot1252M ends with a colon in both languages, as a lead-in; Windows-1252 is the
    // single-byte character set named in the text.
    t.Add(TLangKind::Message, "rsNot1252I", "A job file cannot hold these characters",
          "Un archivo de trabajo no puede contener estos caracteres");
    t.Add(TLangKind::Message, "rsNot1252M",
          "Job files keep their text in the Windows-1252 character set, which lacks them, so "
          "they were left out:",
          "Los archivos de trabajo guardan su texto en el juego de caracteres Windows-1252, que "
          "no los tiene, así que se omitieron:");
    // The box after a save that found the file changed since this window read it.
    t.Add(TLangKind::Message, "rsOutsideT", "Job changed outside", "Trabajo modificado fuera");
    t.Add(TLangKind::Message, "rsOutsideQ",
          "The job's file was changed outside this window since it was read",
          "El archivo del trabajo se modificó fuera de esta ventana desde que se leyó");
    t.Add(TLangKind::Message, "rsOutsideM", "Changed outside:", "Modificado fuera:");
    t.Add(TLangKind::Message, "rsOutsideF",
          "Those changes are kept and recorded in the job's history; your own changes were "
          "saved on top of them.",
          "Esos cambios se conservan y constan en el historial del trabajo; sus propios "
          "cambios se guardaron sobre ellos.");
    return t;
}
