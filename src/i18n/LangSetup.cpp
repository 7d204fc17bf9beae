/*
 * Builds the language table of the setup window TfrmVRXConfig in English and Spanish. It holds the
 * captions and hints of the window's labels and buttons keyed by control name, and message texts
 * keyed by rs... or IDS_ names. The messages cover a port's state, the Find unit search, the
 * unsaved-changes prompt and the bad folder and file name warnings. The folder dialog's caption
 * and the fonts for the window, its three panels, Label4 and its three buttons close the table.
 */
#include "LangSetup.h"

TsiLang MakeSetupTable() {
    TsiLang t("TfrmVRXConfig");
    t.Add(TLangKind::Caption, "TfrmVRXConfig", "Setup/Configuration", "Configuración");
    t.Add(TLangKind::Caption, "Label17", "Job Code:", "Código del Trabajo:");
    t.Add(TLangKind::Caption, "Label18", "Site Name:", "Nombre del Sitio:");
    t.Add(TLangKind::Caption, "Label19", "Station Code:", "Código de Estación:");
    t.Add(TLangKind::Caption, "Label20", "Operators:", "Operadores:");
    t.Add(TLangKind::Caption, "Label21", "User 1:", "Usuario 1:");
    t.Add(TLangKind::Caption, "Label29", "User 2:", "Usuario 2:");
    t.Add(TLangKind::Caption, "Label2", "Name", "Nombre");
    t.Add(TLangKind::Caption, "Label3", "Sequence", "Secuencia");
    t.Add(TLangKind::Caption, "Label5", "Date", "Fecha");
    t.Add(TLangKind::Caption, "Label1", "Language:", "Sufijo:");
    t.Add(TLangKind::Caption, "Label6", "Data File Directory:", "Directorio de Fichero de Datos");
    // The Spanish caption Puerto de Com is quoted in rsFindChosen below. A change here must be
    // made there as well.
    t.Add(TLangKind::Caption, "Label7", "Com Port:", "Puerto de Com:");
    t.Add(TLangKind::Caption, "btnBrowse", "Browse", "Hojee ");
    t.Add(TLangKind::Caption, "btnFindUnit", "Find unit", "Buscar unidad");
    // The hint speaks of USB serial ports, as rsFindNoPortsI and rsFindNoPortsM do below. All
    // three should keep the same words.
    t.Add(TLangKind::Hint, "btnFindUnit",
          "Ask each USB serial port whether a unit is connected to it.",
          "Preguntar a cada puerto serie USB si tiene una unidad conectada.");
    t.Add(TLangKind::Caption, "Label8", "Theme:", "Tema:");
    // The Spanish text of the Save button is quoted word for word in rsFindChosen, so the two must
    // change together.
    t.Add(TLangKind::Caption, "AdvSmoothButton1", "Save", "Excepto");
    t.Add(TLangKind::Caption, "AdvSmoothButton2", "Cancel", "Cancelación");
    t.Add(TLangKind::Caption, "AdvSmoothButton3", "Help", "Ayuda");
    t.Add(TLangKind::Hint, "AdvSmoothButton1", "Save configuration changes and close.",
          "Excepto cambios y cierre de configuración.");
    t.Add(TLangKind::Hint, "AdvSmoothButton2", "Abandon changes and close.",
          "Cambios y cierre del abandono.");
    t.Add(TLangKind::Hint, "AdvSmoothButton3", "Configuration help.", "Ayuda de la configuración");
    // The rsPort... texts are lower-case fragments rather than sentences, so they read after other
    // text on the same line.
    t.Add(TLangKind::Message, "rsPortMissing", "not connected", "no conectado");
    t.Add(TLangKind::Message, "rsPortSerial", "serial number", "número de serie");
    // %s is a printf-style slot for the group's name, unlike the %1 slots of the trend texts. The
    // code filling it must use the matching style, and the Spanish keeps the slot inside the
    // quotes as the English does.
    t.Add(TLangKind::Message, "rsPortGroup", "join the group '%s' to use this port",
          "únase al grupo '%s' para usar este puerto");
    t.Add(TLangKind::Message, "rsPortNoGroup",
          "the device allows no group to use it; the administrator can allow one with a udev "
          "rule",
          "el dispositivo no permite su uso a ningún grupo; el administrador puede permitirlo "
          "con una regla de udev");
    // The Find Unit texts hold a title, three short heads for a unit found, no answer and no USB
    // serial port, and the longer lines that follow them. rsFindNoAnswer and rsFindNotOpened are
    // lower-case fragments like the rsPort... ones.
    t.Add(TLangKind::Message, "rsFindT", "Find Unit", "Buscar Unidad");
    t.Add(TLangKind::Message, "rsFindFoundI", "Unit Found", "Unidad Encontrada");
    t.Add(TLangKind::Message, "rsFindNoneI", "No Unit Answered", "Ninguna Unidad Respondió");
    t.Add(TLangKind::Message, "rsFindNoPortsI", "No USB Serial Port", "Ningún Puerto Serie USB");
    t.Add(TLangKind::Message, "rsFindNoPortsM",
          "No USB serial adapter is connected. Connect the unit's cable and try again.",
          "No hay ningún adaptador serie USB conectado. Conecte el cable de la unidad e "
          "inténtelo de nuevo.");
    t.Add(TLangKind::Message, "rsFindChosen",
          "The port where a unit answered is chosen in the Com Port list. Click Save to keep "
          "it.",
          "El puerto donde respondió una unidad está elegido en la lista Puerto de Com. Pulse "
          "Excepto para conservarlo.");
    t.Add(TLangKind::Message, "rsFindCheck",
          "Check that the unit is switched on and its cable connected, then try again.",
          "Compruebe que la unidad está encendida y su cable conectado, e inténtelo de nuevo.");
    t.Add(TLangKind::Message, "rsFindNoAnswer", "no answer", "sin respuesta");
    t.Add(TLangKind::Message, "rsFindNotOpened", "not opened", "no se pudo abrir");
    // IDS_0 to IDS_2 are all-capital heads. Their texts match the names of the three panels given
    // fonts of their own at the end of the table.
    t.Add(TLangKind::Message, "IDS_0", "JOB FILE NAME", "NOMBRE DE FICHERO DEL TRABAJO");
    t.Add(TLangKind::Message, "IDS_1", "DEFAULT VALUES", "VALORES PREFIJADOS");
    t.Add(TLangKind::Message, "IDS_2", "SYSTEM SETTINGS", "AJUSTES DEL SISTEMA");
    // The four rsSUChg... texts hold a title, a question and two lines. The last two lines tie Yes
    // to saving and No to closing without saving, so they must keep that meaning in both
    // languages.
    t.Add(TLangKind::Message, "rsSUChgT", "Setup/Configuration Changed",
          "Disposición/Configuración Cambiada");
    t.Add(TLangKind::Message, "rsSUChgQ", "Save Changes?", "¿Cambios de la reserva?");
    t.Add(TLangKind::Message, "rsSUChgM1", "The Setup/Configuration settings have changed.",
          "Los ajustes de la disposición/de la configuración han cambiado.");
    t.Add(TLangKind::Message, "rsSUChgM2", "If you want to save the changes you made click Yes.",
          "Si usted quiere ahorrar los cambios usted hizo tecleo sí.");
    t.Add(TLangKind::Message, "rsSUChgM3", "To close without saving your changes click No.",
          "Para cerrarse sin el ahorro de sus cambios chasque el No.");
    t.Add(TLangKind::Message, "rsSUBadFolderI", "Folder Name Not Allowed",
          "Nombre de Carpeta No Permitido");
    // Both warnings state the allowed characters as Western European letters and signs, and the
    // name warning also forbids "/". If the characters allowed for a folder or a name change,
    // these texts must change with them.
    t.Add(TLangKind::Message, "rsSUBadFolderM",
          "The data file directory can hold only the letters and signs of Western European "
          "languages. Choose or make a folder whose name holds none of the others.",
          "El directorio de ficheros de datos sólo puede contener las letras y signos de las "
          "lenguas de Europa occidental. Elija o cree una carpeta cuyo nombre no contenga "
          "ningún otro.");
    t.Add(TLangKind::Message, "rsSUBadNameI", "Job File Name Not Allowed",
          "Nombre de Fichero del Trabajo No Permitido");
    t.Add(TLangKind::Message, "rsSUBadNameM",
          "The job file name can hold only the letters and signs of Western European "
          "languages, and no \"/\". Change the name prefix.",
          "El nombre de fichero del trabajo sólo puede contener las letras y signos de las "
          "lenguas de Europa occidental, y ningún \"/\". Cambie el prefijo del nombre.");
    // The fixed extension .VLA has a single text, like the report's units, so it stays the same in
    // Spanish.
    t.Add(TLangKind::Caption, "Label4", ".VLA");
    // OtherString entries name a property of a component as component.property. Here it is the
    // caption of the browse-for-folder dialog.
    t.Add(TLangKind::OtherString, "siBrowseForFolder1.DialogCaption",
          "Select location to save data files",
          "Seleccione la localización para salvar ficheros de datos");
    // In Spanish the window and its controls with fonts of their own use Tahoma.
    t.Add(TLangKind::Font, "TfrmVRXConfig", "MS Sans Serif", "Tahoma");
    t.Add(TLangKind::Font, "pnlJobFileName", "MS Sans Serif", "Tahoma");
    t.Add(TLangKind::Font, "pnlDefaultValues", "MS Sans Serif", "Tahoma");
    t.Add(TLangKind::Font, "pnlSystemSettings", "MS Sans Serif", "Tahoma");
    t.Add(TLangKind::Font, "Label4", "MS Sans Serif", "Tahoma");
    t.Add(TLangKind::Font, "AdvSmoothButton1", "MS Sans Serif", "Tahoma");
    t.Add(TLangKind::Font, "AdvSmoothButton2", "MS Sans Serif", "Tahoma");
    t.Add(TLangKind::Font, "AdvSmoothButton3", "MS Sans Serif", "Tahoma");
    return t;
}
