/*
 * Builds the main window's language table, starting with its title, its action captions and a hint
 * on its status bar. The open dialog's filter and title are OtherString entries keyed by component
 * and property. Rich-text descriptions cover each command, followed by the boxes for com port and
 * device errors. A long run of DialogCaption entries is keyed by the English text of standard
 * dialog elements, and a closing loop gives the window's own labels a Spanish font.
 */
#include "LangMainWindow.h"

// The main window's captions, hints, messages and the dialog element labels that every
// other window copies from it.
TsiLang MakeMainWindowTable() {
    // The table is named after the form class TfrmVRXLink, and the first entry keys the form's
    // title by that name.
    TsiLang t("TfrmVRXLink");
    t.Add(TLangKind::Caption, "TfrmVRXLink", "VRX Link", "Acoplamiento de VRX ");
    // The commands are keyed by action names, except btnJobLibrary, a button whose caption spells
    // out its Ctrl+L shortcut in both languages.
    t.Add(TLangKind::Caption, "actDownload", "Download", "Transferencia directa");
    t.Add(TLangKind::Caption, "actOpen", "Open Job", "Abra el trabajo");
    t.Add(TLangKind::Caption, "actSetup", "Setup", "Disposición");
    t.Add(TLangKind::Caption, "actHelp", "Help", "Ayuda");
    t.Add(TLangKind::Caption, "btnJobLibrary", "Job Library (Ctrl+L)",
          "Biblioteca de trabajos (Ctrl+L)");
    t.Add(TLangKind::Caption, "actBattery", "Set Battery", "Fije la Batería");
    t.Add(TLangKind::Caption, "actRun", "Set Up Run", "Configurar Ejecutar");
    // The status bar's hint is keyed by the component's own name, AdvOfficeStatusBar1.
    t.Add(TLangKind::Hint, "AdvOfficeStatusBar1", "Click for About", "Tecleo para alrededor");
    // OtherString entries are keyed as component.property, here the Filter and Title of
    // siOpenDialog1. The filter keeps *.VLA after the bar in both languages, with only the
    // description before it translated.
    t.Add(TLangKind::OtherString, "siOpenDialog1.Filter", "Vela Job Files (*.VLA)|*.VLA",
          "Archivos de trabajo de Vela (*.VLA)|*.VLA");
    t.Add(TLangKind::OtherString, "siOpenDialog1.Title", "Select Vela Job File To Load",
          "Seleccione el archivo de trabajo para cargar de Vela");
    // The command descriptions carry simple markup: <U><B>...</B></U> for the underlined bold
    // heading and <BR> for the break before the body. Both languages keep the same tags, so each
    // Spanish text opens and closes them as its English one does.
    t.Add(TLangKind::Message, "rsDownloadInfo",
          "<U><B>Download</B></U><BR>Connect to the Vela unit using the configured communications "
          "port and retrieve the data from the last run.",
          "<U><B>Transferencia directa</B></U><BR>Conecte con la unidad de Vela usando el puerto "
          "de comunicaciones configurado y recupere los datos del funcionamiento pasado.");
    t.Add(TLangKind::Message, "rsOpenInfo",
          "<U><B>Open Data File</B></U><BR>Select and open a previously saved data file for "
          "viewing, printing, or editing.",
          "<U><B>Abra el fichero de datos</B></U><BR>Seleccione y abra un fichero previamente "
          "salvado de datos para la visión, la impresión, o corregir.");
    t.Add(TLangKind::Message, "rsSetupInfo",
          "<U><B>Setup/Configuration</B></U><BR>Define data file naming convention, set default "
          "data values, select communications port and language setting.",
          "<U><B>Disposición/Configuración</B></U><BR>Defina a la convención de nombramiento del "
          "fichero de datos, fije los valores de datos del defecto, el puerto de comunicaciones "
          "selecto y el ajuste de la lengua.");
    t.Add(TLangKind::Message, "rsHelpInfo",
          "<U><B>Help</B></U><BR>Detailed help and explainations.",
          "<U><B>Ayuda</B></U><BR>Ayuda y explainations detallados.");
    t.Add(TLangKind::Message, "rsRunInfo",
          "<U><B>Set Up Run</B></U><BR>Set the start time, duration, and flow rate for a run.",
          "<U><B>Configurar Ejecutar</B></U><BR>Fije la hora de salida, la duración, y el flujo "
          "para un funcionamiento.");
    t.Add(TLangKind::Message, "rsBatteryInfo",
          "<U><B>Battery Setup</B></U><BR>Set the type of battery the unit is using.",
          "<U><B>Disposición de la batería</B></U><BR>Fije el tipo de batería que la unidad está "
          "utilizando.");
    // rsCloseInfo has no matching action in this table, unlike the other descriptions.
    t.Add(TLangKind::Message, "rsCloseInfo", "<U><B>Close</B></U><BR>Close and Exit program.",
          "<U><B>Cierre</B></U><BR>Programa del cierre y de la salida.");
    // The error boxes come in sets of three keys per case, ending in M, C and H. The cases are the
    // invalid port, the unset port, no response and an invalid response. The C texts use <BR> for
    // line breaks like the descriptions above.
    t.Add(TLangKind::Message, "dlgError", "ERROR", "ERROR");
    t.Add(TLangKind::Message, "dlgInvComM", "Invalid Com Port!", "Puerto COM no válido!");
    t.Add(
        TLangKind::Message, "dlgInvComC",
        "The Com Port currently configured is not valid.<BR>Select a valid Com Port and try again.",
        "El puerto de COM configurado actualmente es inválido.<BR>Seleccione un puerto válido de "
        "COM e intente otra vez.");
    // The four H texts are word for word the same, yet each case has its own key, so one can
    // change without the others.
    t.Add(TLangKind::Message, "dlgInvComH",
          "You can configure the Com Port by using the Setup/Configuration function.",
          "Usted puede configurar COM vira hacia el lado de babor usando la función de la "
          "disposición/de la configuración.");
    t.Add(TLangKind::Message, "dlgNoComM", "Com Port Not Selected!",
          "¡Puerto de COM no seleccionado!");
    t.Add(TLangKind::Message, "dlgNoComC",
          "A Com Port has not been configured.<BR>Select a Com Port and try again.",
          "Un puerto de COM no se ha configurado.<BR>Seleccione un puerto de COM e intente otra "
          "vez.");
    t.Add(TLangKind::Message, "dlgNoComH",
          "You can configure the Com Port by using the Setup/Configuration function.",
          "Usted puede configurar COM vira hacia el lado de babor usando la función de la "
          "disposición/de la configuración.");
    // dlgNoRespC's two <BR> tags split it into three lines, and its Spanish text keeps the same
    // count.
    t.Add(TLangKind::Message, "dlgNoRespM", "Device did not respond!",
          "¡El dispositivo no respondió!");
    t.Add(TLangKind::Message, "dlgNoRespC",
          "No respone was received from the device.<BR>Check that the device is connected to the "
          "Com Port<BR>selected in the Setup/Configuration section and try again.",
          "Respone no se recibió desde el dispositivo.<BR>Compruebe que el dispositivo está "
          "conectado al puerto COM<BR>seleccionado en el programa de instalación/configuración de "
          "la sección y vuelva a intentarlo.");
    t.Add(TLangKind::Message, "dlgNoRespH",
          "You can configure the Com Port by using the Setup/Configuration function.",
          "Usted puede configurar COM vira hacia el lado de babor usando la función de la "
          "disposición/de la configuración.");
    t.Add(TLangKind::Message, "dlgInvRespM", "Invalid Response from Device!",
          "Invalid Response from Device!");
    t.Add(TLangKind::Message, "dlgInvRespC",
          "A response was received but it was invalid.<BR>Check that the device is connected to "
          "the Com Port<BR>selected in the Setup/Configuration section and try again.",
          "Una respuesta fue recibida pero era inválida.<BR>Compruebe que el dispositivo está "
          "conectado con el puerto de COM seleccionado<BR>en sección para fijar/de configuración y "
          "para intentar otra vez.");
    t.Add(TLangKind::Message, "dlgInvRespH",
          "You can configure the Com Port by using the Setup/Configuration function.",
          "Usted puede configurar COM vira hacia el lado de babor usando la función de la "
          "disposición/de la configuración.");
    // DialogCaption entries are keyed by the English element text without its ampersand, and the
    // first text may add one, as Yes against &Yes. Keys such as Look in: keep their trailing
    // colon.
    t.Add(TLangKind::DialogCaption, "Warning", "Warning", "Advertencia");
    // Yes, No and Cancel here are the button captions that the job window's rsJobChgM2 to
    // rsJobChgM4 texts name.
    t.Add(TLangKind::DialogCaption, "Yes", "&Yes", "&Sí");
    t.Add(TLangKind::DialogCaption, "No", "&No", "&No");
    t.Add(TLangKind::DialogCaption, "Cancel", "Cancel", "Cancelación");
    t.Add(TLangKind::DialogCaption, "Open", "&Open", "&Abierto");
    t.Add(TLangKind::DialogCaption, "Look in:", "Look &in:", "Mire &en:");
    t.Add(TLangKind::DialogCaption, "File name:", "File &name:", "Nombre de &fichero:");
    t.Add(TLangKind::DialogCaption, "Files of type:", "Files of &type:", "Archivos del &tipo:");
    t.Add(TLangKind::DialogCaption, "Drives:", "&Drives:", "Accionamientos:");
    t.Add(TLangKind::DialogCaption, "Printer", "Printer", "Impresora");
    t.Add(TLangKind::DialogCaption, "Name:", "&Name:", "&Nombre:");
    t.Add(TLangKind::DialogCaption, "Properties", "&Properties", "&Características");
    t.Add(TLangKind::DialogCaption, "Status:", "Status:", "Estado:");
    t.Add(TLangKind::DialogCaption, "Type:", "Type:", "Tipo:");
    t.Add(TLangKind::DialogCaption, "Where:", "Where:", "Donde:");
    t.Add(TLangKind::DialogCaption, "Comment:", "Comment:", "Comentario:");
    t.Add(TLangKind::DialogCaption, "Paper", "Paper", "Papel");
    t.Add(TLangKind::DialogCaption, "Source:", "&Source:", "&Fuente:");
    t.Add(TLangKind::DialogCaption, "Orientation", "Orientation", "Orientación");
    t.Add(TLangKind::DialogCaption, "Portrait", "P&ortrait", "Retrat&o");
    t.Add(TLangKind::DialogCaption, "Landscape", "L&andscape", "P&aisaje");
    t.Add(TLangKind::DialogCaption, "Print to file", "Print to f&ile", "Impresión a arch&ivar");
    t.Add(TLangKind::DialogCaption, "Print", "Print", "Impresión");
    t.Add(TLangKind::DialogCaption, "Pages", "Pa&ges", "Pá&ginas");
    t.Add(TLangKind::DialogCaption, "Selection", "&Selection", "&Selección");
    t.Add(TLangKind::DialogCaption, "from:", "&from:", "&de:");
    t.Add(TLangKind::DialogCaption, "to:", "&to:", "&para:");
    t.Add(TLangKind::DialogCaption, "Copies", "Copies", "Copias");
    t.Add(TLangKind::DialogCaption,
          "Number of copies:", "Number of &copies:", "Número de &copias:");
    t.Add(TLangKind::DialogCaption, "Collate", "C&ollate", "C&ompagine");
    t.Add(TLangKind::DialogCaption, "Print Setup", "Print Setup", "Disposición de Impresión");
    // From Error on, each element passes a single text, the form the job window's table uses for
    // texts that stay English in Spanish; these keys get no Spanish text of their own here.
    t.Add(TLangKind::DialogCaption, "Error", "Error");
    t.Add(TLangKind::DialogCaption, "Information", "Information");
    t.Add(TLangKind::DialogCaption, "Confirm", "Confirm");
    t.Add(TLangKind::DialogCaption, "OK", "OK");
    t.Add(TLangKind::DialogCaption, "Abort", "Abort");
    t.Add(TLangKind::DialogCaption, "Retry", "Retry");
    t.Add(TLangKind::DialogCaption, "Ignore", "Ignore");
    t.Add(TLangKind::DialogCaption, "All", "All");
    t.Add(TLangKind::DialogCaption, "No To All", "No To All");
    t.Add(TLangKind::DialogCaption, "Yes To All", "Yes To All");
    t.Add(TLangKind::DialogCaption, "Help", "Help");
    t.Add(TLangKind::DialogCaption, "Read-only", "Read-only");
    t.Add(TLangKind::DialogCaption, "Save", "Save");
    t.Add(TLangKind::DialogCaption, "Save in:", "Save in:");
    t.Add(TLangKind::DialogCaption, "Save as type:", "Save as type:");
    // The color dialog's elements, Basic colors: through Lum: and Red: to Blue:, all pass a single
    // text.
    t.Add(TLangKind::DialogCaption, "Basic colors:", "Basic colors:");
    t.Add(TLangKind::DialogCaption, "Custom colors:", "Custom colors:");
    t.Add(TLangKind::DialogCaption, "Define Custom Colors >>", "Define Custom Colors >>");
    t.Add(TLangKind::DialogCaption, "Color", "Color");
    // The key |Solid begins with a bar, and the entry keeps that bar in its text too.
    t.Add(TLangKind::DialogCaption, "|Solid", "|Solid");
    t.Add(TLangKind::DialogCaption, "Hue:", "Hue:");
    t.Add(TLangKind::DialogCaption, "Sat:", "Sat:");
    t.Add(TLangKind::DialogCaption, "Lum:", "Lum:");
    t.Add(TLangKind::DialogCaption, "Red:", "Red:");
    t.Add(TLangKind::DialogCaption, "Green:", "Green:");
    t.Add(TLangKind::DialogCaption, "Blue:", "Blue:");
    t.Add(TLangKind::DialogCaption, "Add to Custom Colors", "Add to Custom Colors");
    t.Add(TLangKind::DialogCaption, "Font:", "Font:");
    t.Add(TLangKind::DialogCaption, "Font style:", "Font style:");
    t.Add(TLangKind::DialogCaption, "Size:", "Size:");
    t.Add(TLangKind::DialogCaption, "Color:", "Color:");
    t.Add(TLangKind::DialogCaption, "Apply", "Apply");
    t.Add(TLangKind::DialogCaption, "Effects", "Effects");
    t.Add(TLangKind::DialogCaption, "Strikeout", "Strikeout");
    t.Add(TLangKind::DialogCaption, "Underline", "Underline");
    t.Add(TLangKind::DialogCaption, "Sample", "Sample");
    t.Add(TLangKind::DialogCaption, "Script:", "Script:");
    t.Add(TLangKind::DialogCaption, "Find what:", "Find what:");
    t.Add(TLangKind::DialogCaption, "Match whole words only", "Match whole words only");
    t.Add(TLangKind::DialogCaption, "Match case", "Match case");
    t.Add(TLangKind::DialogCaption, "Direction", "Direction");
    t.Add(TLangKind::DialogCaption, "Up", "Up");
    t.Add(TLangKind::DialogCaption, "Down", "Down");
    t.Add(TLangKind::DialogCaption, "Find Next", "Find Next");
    t.Add(TLangKind::DialogCaption, "Replace", "Replace");
    t.Add(TLangKind::DialogCaption, "Replace All", "Replace All");
    t.Add(TLangKind::DialogCaption, "Replace with:", "Replace with:");
    t.Add(TLangKind::DialogCaption, "Picture:", "Picture:");
    t.Add(TLangKind::DialogCaption, "Preview", "Preview");
    t.Add(TLangKind::DialogCaption, "New Folder", "New Folder");
    t.Add(TLangKind::DialogCaption, "Folder:", "Folder:");
    // (None) keeps its parentheses in both the key and its text.
    t.Add(TLangKind::DialogCaption, "(None)", "(None)");
    t.Add(TLangKind::DialogCaption, "Close", "Close");
    t.Add(TLangKind::DialogCaption, "Network", "Network");
    t.Add(TLangKind::DialogCaption, "Find", "Find");
    // In Spanish the window's own texts use Tahoma; its status bar keeps its design font.
    for (const char* control : {"TfrmVRXLink", "lblDownload", "lblOpen", "lblSetup", "lblRun",
                                "lblBattery", "lblHelp", "lblClose"})
        t.Add(TLangKind::Font, control, "MS Sans Serif", "Tahoma");
    // Each of the eight names in the braced list got one Font entry pairing MS Sans Serif with
    // Tahoma; adding a control to that list is enough to give it the Spanish font.
    return t;
}
