<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AddProject</name>
    <message>
        <source>Please specify project number</source>
        <translation>Bitte geben Sie die Projektnummer an</translation>
    </message>
    <message>
        <source>Please specify project file name</source>
        <translation>Bitte geben Sie den Namen der Projektdatei an</translation>
    </message>
    <message>
        <source>Data file name is too long!</source>
        <translation>Der Name der Datendatei ist zu lang!</translation>
    </message>
    <message>
        <source>Target config file name is too long!</source>
        <translation>Der Name der Zielkonfigurationsdatei ist zu lang!</translation>
    </message>
    <message>
        <source>Failed to load target configuration (Error=0x%08X)!</source>
        <translation>Die Zielkonfiguration konnte nicht geladen werden (Fehler=0x%08X)!</translation>
    </message>
    <message>
        <source>Please specify Target file name</source>
        <translation>Bitte geben Sie den Namen der Zieldatei an</translation>
    </message>
    <message>
        <source>Failed to load data file (Error=0x%08X)!</source>
        <translation>Die Datendatei konnte nicht geladen werden (Fehler=0x%08X)!</translation>
    </message>
    <message>
        <source>There are enough memory to store the new project (%ld:%ld:%ld)!</source>
        <translation>Nicht genug Speicher für das neue Projekt (%ld:%ld:%ld)!</translation>
    </message>
    <message>
        <source>You are going to write into non-Volatile memory (one time write)!
Please confirm your selection</source>
        <translation>Sie schreiben in nichtflüchtigen Speicher (nur einmal beschreibbar)!
Bitte bestätigen Sie Ihre Auswahl</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Data file name</source>
        <translation>Name der Datendatei</translation>
    </message>
    <message>
        <source>Target config file name</source>
        <translation>Name der Zielkonfigurationsdatei</translation>
    </message>
    <message>
        <source>Current Tobrine firmware doesn&apos;t support this Target Device!
Please contact TARVELON Corp. for more information!</source>
        <translation>Die aktuelle Tobrine-Firmware unterstützt dieses Zielgerät nicht!
Weitere Informationen erhalten Sie bei TARVELON Corp.!</translation>
    </message>
</context>
<context>
    <name>ConfigDialog</name>
    <message>
        <source>&lt;Select Target&gt;</source>
        <translation>&lt;Ziel wählen&gt;</translation>
    </message>
    <message>
        <source>&lt;Select Interface&gt;</source>
        <translation>&lt;Schnittstelle wählen&gt;</translation>
    </message>
    <message>
        <source>Internal Error 1</source>
        <translation>Interner Fehler 1</translation>
    </message>
    <message>
        <source>Internal Error 2</source>
        <translation>Interner Fehler 2</translation>
    </message>
    <message>
        <source>Failed to read configuration</source>
        <translation>Konfiguration konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Configuration opened (%d bytes)</source>
        <translation>Konfiguration geöffnet (%d Bytes)</translation>
    </message>
    <message>
        <source>Configuration saved (%d bytes)</source>
        <translation>Konfiguration gespeichert (%d Bytes)</translation>
    </message>
    <message>
        <source>Failed to modify configuration</source>
        <translation>Konfiguration konnte nicht geändert werden</translation>
    </message>
    <message>
        <source>Failed to export configuration</source>
        <translation>Konfiguration konnte nicht exportiert werden</translation>
    </message>
    <message>
        <source>Dropped file not taken: %s is not a configuration file</source>
        <translation>Abgelegte Datei nicht übernommen: %s ist keine Konfigurationsdatei</translation>
    </message>
    <message>
        <source>Dropped file not taken: choose the interface of %s first</source>
        <translation>Abgelegte Datei nicht übernommen: zuerst die Schnittstelle für %s wählen</translation>
    </message>
</context>
<context>
    <name>ConfigEntry</name>
    <message>
        <source>Invalid I2C value!
Please try again!</source>
        <translation>Ungültiger I2C-Wert!
Bitte erneut versuchen!</translation>
    </message>
    <message>
        <source>Invalid SPI value!
Please try again!</source>
        <translation>Ungültiger SPI-Wert!
Bitte erneut versuchen!</translation>
    </message>
    <message>
        <source>Invalid value (too big)... Retry!</source>
        <translation>Ungültiger Wert (zu groß)... Bitte erneut!</translation>
    </message>
    <message>
        <source>I2C configuration value is empty!
Try again or click Close button.</source>
        <translation>I2C-Konfigurationswert ist leer!
Bitte erneut versuchen oder auf Schließen klicken.</translation>
    </message>
</context>
<context>
    <name>ConfigHelp</name>
    <message>
        <source>&lt;h3&gt;TobrineConfig&lt;/h3&gt;
&lt;p&gt;TobrineConfig describes an I2C EEPROM or SPI flash that the main program&apos;s built-in tables
do not list, in a configuration file (&lt;tt&gt;.pcfg&lt;/tt&gt;) that a FLASH project can name.&lt;/p&gt;
&lt;ol&gt;
&lt;li&gt;Choose &lt;b&gt;FLASH/EEPROM&lt;/b&gt; as the target device and the interface of the memory.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;New&lt;/b&gt; asks for every parameter in turn; &lt;b&gt;Open&lt;/b&gt; reads an existing file (older I2C
versions are converted).&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Modify&lt;/b&gt; steps through all parameters again; a double-click on a line edits that value
alone.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Save&lt;/b&gt; writes the file; a file that was opened or saved before is written back in
place.&lt;/li&gt;
&lt;/ol&gt;
&lt;p&gt;In the parameter dialog, &lt;b&gt;Continue&lt;/b&gt; takes the value and goes on, &lt;b&gt;Back&lt;/b&gt; returns to the
previous value (on the first one it ends the run), &lt;b&gt;Cancel&lt;/b&gt; stops the run and &lt;b&gt;Close&lt;/b&gt;
ends it on the last value. Hexadecimal values take the digits 0-9 and A-F only; decimal values
are stored in the field&apos;s size. The sector erase bit mask is typed as hex digits, two per byte,
first byte first.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;Export Configuration...&lt;/b&gt; on this menu writes the configuration as commented text.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;TobrineConfig&lt;/h3&gt;
&lt;p&gt;TobrineConfig beschreibt ein I2C-EEPROM oder einen SPI-Flash, den die eingebauten Tabellen des
Hauptprogramms nicht kennen, in einer Konfigurationsdatei (&lt;tt&gt;.pcfg&lt;/tt&gt;), die ein FLASH-Projekt
angeben kann.&lt;/p&gt;
&lt;ol&gt;
&lt;li&gt;Wählen Sie &lt;b&gt;FLASH/EEPROM&lt;/b&gt; als Zielgerät und die Schnittstelle des Speichers.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Neu&lt;/b&gt; fragt nacheinander jeden Parameter ab; &lt;b&gt;Öffnen&lt;/b&gt; liest eine vorhandene Datei
(ältere I2C-Versionen werden umgewandelt).&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Ändern&lt;/b&gt; geht noch einmal alle Parameter durch; ein Doppelklick auf eine Zeile bearbeitet
nur diesen Wert.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Speichern&lt;/b&gt; schreibt die Datei; eine zuvor geöffnete oder gespeicherte Datei wird an
ihrem Ort überschrieben.&lt;/li&gt;
&lt;/ol&gt;
&lt;p&gt;Im Parameterdialog übernimmt &lt;b&gt;Weiter&lt;/b&gt; den Wert und geht zum nächsten, &lt;b&gt;Zurück&lt;/b&gt; kehrt
zum vorigen Wert zurück (beim ersten beendet es den Durchlauf), &lt;b&gt;Abbrechen&lt;/b&gt; bricht den
Durchlauf ab und &lt;b&gt;Schließen&lt;/b&gt; beendet ihn beim letzten Wert. Hexadezimale Werte nehmen nur die
Ziffern 0-9 und A-F an; dezimale Werte werden in der Größe des Feldes gespeichert. Die
Sector-Erase-Bitmaske wird als Hex-Ziffern eingegeben, zwei je Byte, erstes Byte zuerst.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;Konfiguration exportieren...&lt;/b&gt; in diesem Menü schreibt die Konfiguration als kommentierten
Text.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>ConfigParameters</name>
    <message>
        <source>Device name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <source>Total flash memory size (bytes)</source>
        <translation>Gesamte Flash-Speichergröße (Bytes)</translation>
    </message>
    <message>
        <source>Number of bits in a flash address (bits)</source>
        <translation>Anzahl der Bits einer Flash-Adresse (Bits)</translation>
    </message>
    <message>
        <source>Number of address bytes (1/2/3)</source>
        <translation>Anzahl der Adressbytes (1/2/3)</translation>
    </message>
    <message>
        <source>Flash page size (bytes)</source>
        <translation>Flash-Seitengröße (Bytes)</translation>
    </message>
    <message>
        <source>I2C control code (hex)</source>
        <translation>I2C-Steuercode (hex)</translation>
    </message>
    <message>
        <source>For all EEPROM device the value must be A.</source>
        <translation>Für alle EEPROM-Bausteine muss der Wert A sein.</translation>
    </message>
    <message>
        <source>I2C control code mask (hex)</source>
        <translation>I2C-Steuercode-Maske (hex)</translation>
    </message>
    <message>
        <source>For all EEPROM device the value must be F.</source>
        <translation>Für alle EEPROM-Bausteine muss der Wert F sein.</translation>
    </message>
    <message>
        <source>I2C control code shift (bits)</source>
        <translation>I2C-Steuercode-Verschiebung (Bits)</translation>
    </message>
    <message>
        <source>For all EEPROM device the value must be 4.</source>
        <translation>Für alle EEPROM-Bausteine muss der Wert 4 sein.</translation>
    </message>
    <message>
        <source>I2C device address (hex)</source>
        <translation>I2C-Geräteadresse (hex)</translation>
    </message>
    <message>
        <source>I2C device address mask (hex)</source>
        <translation>I2C-Geräteadressmaske (hex)</translation>
    </message>
    <message>
        <source>If device address mask is zero, device doesn&apos;t use any device address bits.</source>
        <translation>Ist die Geräteadressmaske null, verwendet der Baustein keine Geräteadressbits.</translation>
    </message>
    <message>
        <source>I2C device address shift (bits)</source>
        <translation>I2C-Geräteadress-Verschiebung (Bits)</translation>
    </message>
    <message>
        <source>I2C upper address bits mask (hex)</source>
        <translation>I2C-Maske der oberen Adressbits (hex)</translation>
    </message>
    <message>
        <source>I2C upper address bits mask in device address.</source>
        <translation>Maske der oberen Adressbits in der I2C-Geräteadresse.</translation>
    </message>
    <message>
        <source>I2C upper address bits shift (bits)</source>
        <translation>I2C-Verschiebung der oberen Adressbits (Bits)</translation>
    </message>
    <message>
        <source>I2C upper address bits shift in device address (bits)</source>
        <translation>Verschiebung der oberen Adressbits in der Geräteadresse (Bits)</translation>
    </message>
    <message>
        <source>I2C I/O noactive (hex) (not used)</source>
        <translation>I2C-E/A inaktiv (hex) (nicht verwendet)</translation>
    </message>
    <message>
        <source>I2C not used byte value (idle) (hex)</source>
        <translation>I2C-Wert unbenutzter Bytes (Ruhezustand) (hex)</translation>
    </message>
    <message>
        <source>Clock frequency (kHz)</source>
        <translation>Taktfrequenz (kHz)</translation>
    </message>
    <message>
        <source>Clock high time (tHigh) (ns)</source>
        <translation>Takt-High-Zeit (tHigh) (ns)</translation>
    </message>
    <message>
        <source>Clock low time (tLow) (ns)</source>
        <translation>Takt-Low-Zeit (tLow) (ns)</translation>
    </message>
    <message>
        <source>Start condition hold time (tHD_STA) (ns)</source>
        <translation>Haltezeit Startbedingung (tHD_STA) (ns)</translation>
    </message>
    <message>
        <source>Start condition setup time (tSU_STA) (ns)</source>
        <translation>Setup-Zeit Startbedingung (tSU_STA) (ns)</translation>
    </message>
    <message>
        <source>Data input hold time (tHD_DAT) (ns)</source>
        <translation>Haltezeit Dateneingang (tHD_DAT) (ns)</translation>
    </message>
    <message>
        <source>Data input setup time (tSU_DAT) (ns)</source>
        <translation>Setup-Zeit Dateneingang (tSU_DAT) (ns)</translation>
    </message>
    <message>
        <source>Stop condition setup time (tSU_STO) (ns)</source>
        <translation>Setup-Zeit Stoppbedingung (tSU_STO) (ns)</translation>
    </message>
    <message>
        <source>Bus free time (tBuf) (ns)</source>
        <translation>Bus-Freizeit (tBuf) (ns)</translation>
    </message>
    <message>
        <source>Write cycle time (tWR) (ms)</source>
        <translation>Schreibzykluszeit (tWR) (ms)</translation>
    </message>
    <message>
        <source>Identification value (hex)</source>
        <translation>Kennungswert (hex)</translation>
    </message>
    <message>
        <source>Identification size (bytes)</source>
        <translation>Kennungsgröße (Bytes)</translation>
    </message>
    <message>
        <source>The number of ID bytes to read and compare (max 4 bytes)</source>
        <translation>Anzahl der zu lesenden und zu vergleichenden ID-Bytes (max. 4 Bytes)</translation>
    </message>
    <message>
        <source>Flash Size (bytes)</source>
        <translation>Flash-Größe (Bytes)</translation>
    </message>
    <message>
        <source>The size of the flash</source>
        <translation>Die Größe des Flash-Speichers</translation>
    </message>
    <message>
        <source>Page Program size (bytes)</source>
        <translation>Page-Program-Größe (Bytes)</translation>
    </message>
    <message>
        <source>Page Program size (up to 0xFFF)</source>
        <translation>Page-Program-Größe (bis 0xFFF)</translation>
    </message>
    <message>
        <source>Sector Erase size (bytes)</source>
        <translation>Sector-Erase-Größe (Bytes)</translation>
    </message>
    <message>
        <source>Sector Erase size (up to 0xFFFFFFFF)</source>
        <translation>Sector-Erase-Größe (bis 0xFFFFFFFF)</translation>
    </message>
    <message>
        <source>SPI Mode (1 byte, hex)</source>
        <translation>SPI-Modus (1 Byte, hex)</translation>
    </message>
    <message>
        <source>CKE:0 - output data changes on transition from Idle clock state to active clock</source>
        <translation>CKE:0 - Ausgangsdaten wechseln beim Übergang vom Ruhe- in den aktiven Taktzustand</translation>
    </message>
    <message>
        <source>SPI clock frequency</source>
        <translation>SPI-Taktfrequenz</translation>
    </message>
    <message>
        <source>Write Enable command (hex)</source>
        <translation>Befehl Write Enable (hex)</translation>
    </message>
    <message>
        <source>Read Identification command (hex)</source>
        <translation>Befehl Read Identification (hex)</translation>
    </message>
    <message>
        <source>Read Status Register command (hex)</source>
        <translation>Befehl Read Status Register (hex)</translation>
    </message>
    <message>
        <source>Ready bit mask (hex)</source>
        <translation>Ready-Bitmaske (hex)</translation>
    </message>
    <message>
        <source>Ready bit mask inside Status Register used to determine when chip is ready/busy.</source>
        <translation>Ready-Bitmaske im Statusregister, an der erkannt wird, ob der Baustein bereit oder belegt ist.</translation>
    </message>
    <message>
        <source>Read Data command (hex)</source>
        <translation>Befehl Read Data (hex)</translation>
    </message>
    <message>
        <source>Program Page command (hex)</source>
        <translation>Befehl Program Page (hex)</translation>
    </message>
    <message>
        <source>Sector Erase command (hex)</source>
        <translation>Befehl Sector Erase (hex)</translation>
    </message>
    <message>
        <source>Bulk Erase command (hex)</source>
        <translation>Befehl Bulk Erase (hex)</translation>
    </message>
    <message>
        <source>Page Program timeout (ms)</source>
        <translation>Timeout Page Program (ms)</translation>
    </message>
    <message>
        <source>Bulk Erase timeout (sec)</source>
        <translation>Timeout Bulk Erase (s)</translation>
    </message>
    <message>
        <source>Sector Erase timeout (sec)</source>
        <translation>Timeout Sector Erase (s)</translation>
    </message>
    <message>
        <source>Use Bulk Erase command (1-yes/0-no)</source>
        <translation>Befehl Bulk Erase verwenden (1-ja/0-nein)</translation>
    </message>
    <message>
        <source>Select between Bulk Erase or Sector Erase. Note: Make sure to set the SE bit mask bits on all used sectors</source>
        <translation>Auswahl zwischen Bulk Erase und Sector Erase. Hinweis: Die SE-Bitmaske muss für alle benutzten Sektoren gesetzt sein</translation>
    </message>
    <message>
        <source>Number of Erase Sectors</source>
        <translation>Anzahl der Löschsektoren</translation>
    </message>
    <message>
        <source>Sector Erase bit mask</source>
        <translation>Sector-Erase-Bitmaske</translation>
    </message>
    <message>
        <source>Erase up to 256 individual Sectors by setting corresponding bits</source>
        <translation>Bis zu 256 einzelne Sektoren löschen, indem die zugehörigen Bits gesetzt werden</translation>
    </message>
</context>
<context>
    <name>Configuration</name>
    <message>
        <source>Failed to open I2C config file</source>
        <translation>I2C-Konfigurationsdatei konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Invalid I2C Config File (id)!</source>
        <translation>Ungültige I2C-Konfigurationsdatei (id)!</translation>
    </message>
    <message>
        <source>Invalid I2C Config File (targetdev)!</source>
        <translation>Ungültige I2C-Konfigurationsdatei (targetdev)!</translation>
    </message>
    <message>
        <source>Invalid I2C Config File (iftype)!</source>
        <translation>Ungültige I2C-Konfigurationsdatei (iftype)!</translation>
    </message>
    <message>
        <source>Invalid I2C Config length!</source>
        <translation>Ungültige Länge der I2C-Konfiguration!</translation>
    </message>
    <message>
        <source>Unsupport I2C Custom target configuration version!</source>
        <translation>Nicht unterstützte Version der I2C-Zielkonfiguration!</translation>
    </message>
    <message>
        <source>Failed to open SPI config file</source>
        <translation>SPI-Konfigurationsdatei konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Invalid SPI Config File (id)!</source>
        <translation>Ungültige SPI-Konfigurationsdatei (id)!</translation>
    </message>
    <message>
        <source>Invalid SPI Config File (targetdev)!</source>
        <translation>Ungültige SPI-Konfigurationsdatei (targetdev)!</translation>
    </message>
    <message>
        <source>Invalid SPI Config File (iftype)!</source>
        <translation>Ungültige SPI-Konfigurationsdatei (iftype)!</translation>
    </message>
    <message>
        <source>Invalid SPI Config length!</source>
        <translation>Ungültige Länge der SPI-Konfiguration!</translation>
    </message>
    <message>
        <source>Unsuported SPI Header Version!</source>
        <translation>Nicht unterstützte SPI-Header-Version!</translation>
    </message>
    <message>
        <source>Failed to open file</source>
        <translation>Datei konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Target device configuration is exported into %s</source>
        <translation>Die Zielgerätekonfiguration wurde nach %s exportiert</translation>
    </message>
</context>
<context>
    <name>Convert</name>
    <message>
        <source>Failed to open and convert file %s to TARVELON binary format</source>
        <translation>Datei %s konnte nicht geöffnet und ins TARVELON-Binärformat umgewandelt werden</translation>
    </message>
    <message>
        <source>Data file %s is empty!</source>
        <translation>Datendatei %s ist leer!</translation>
    </message>
    <message>
        <source>Failed to convert HEX file!</source>
        <translation>HEX-Datei konnte nicht umgewandelt werden!</translation>
    </message>
    <message>
        <source>Failed to load data (Error=0x%08X)</source>
        <translation>Daten konnten nicht geladen werden (Fehler=0x%08X)</translation>
    </message>
    <message>
        <source>Can&apos;t allocate memory for DATA file</source>
        <translation>Kein Speicher für die Datendatei verfügbar</translation>
    </message>
    <message>
        <source>Failed to open file %s</source>
        <translation>Datei %s konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Can&apos;t allocate memory for flash data</source>
        <translation>Kein Speicher für die Flash-Daten verfügbar</translation>
    </message>
    <message>
        <source>Can&apos;t copy all data to local buffer</source>
        <translation>Nicht alle Daten konnten in den lokalen Puffer kopiert werden</translation>
    </message>
    <message>
        <source>ERROR: JBC file CRC mismatched: %04X (%04X)
</source>
        <translation>FEHLER: CRC der JBC-Datei stimmt nicht: %04X (%04X)
</translation>
    </message>
    <message>
        <source>ERROR: JBC file CRC offset %08X lies outside the file (%zu bytes)
</source>
        <translation>FEHLER: CRC-Offset %08X der JBC-Datei liegt außerhalb der Datei (%zu Bytes)
</translation>
    </message>
    <message>
        <source>ERROR: JBC file is too short to hold its CRC offset (%zu bytes)
</source>
        <translation>FEHLER: JBC-Datei ist zu kurz für ihren CRC-Offset (%zu Bytes)
</translation>
    </message>
    <message>
        <source>Invalid TARVELON binary file %s (%s at offset 0x%zX)!</source>
        <translation>Ungültige TARVELON-Binärdatei %s (%s bei Offset 0x%zX)!</translation>
    </message>
    <message>
        <source>Invalid Internal Data file format!</source>
        <translation>Ungültiges internes Datenformat!</translation>
    </message>
    <message>
        <source>Internal Error</source>
        <translation>Interner Fehler</translation>
    </message>
    <message>
        <source>Data file is too big!</source>
        <translation>Datendatei ist zu groß!</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>FEHLER</translation>
    </message>
    <message>
        <source>HEX file has incorrect address access (Addr=%08X Len=%d - Volatile memory)!</source>
        <translation>HEX-Datei greift auf unzulässige Adressen zu (Addr=%08X Len=%d - flüchtiger Speicher)!</translation>
    </message>
    <message>
        <source>HEX file has incorrect address access (Addr=%08X Len=%d)!</source>
        <translation>HEX-Datei greift auf unzulässige Adressen zu (Addr=%08X Len=%d)!</translation>
    </message>
    <message>
        <source>HEX file has incorrect address access (Addr=%08X Len=%d - non-Volatile memory)!</source>
        <translation>HEX-Datei greift auf unzulässige Adressen zu (Addr=%08X Len=%d - nichtflüchtiger Speicher)!</translation>
    </message>
    <message>
        <source>Intenal Error (Err=%08X)</source>
        <translation>Interner Fehler (Err=%08X)</translation>
    </message>
    <message>
        <source>no end block</source>
        <translation>kein Endeblock</translation>
    </message>
    <message>
        <source>block marker is not 0x41</source>
        <translation>Blockmarke ist nicht 0x41</translation>
    </message>
    <message>
        <source>block runs past the end of the file</source>
        <translation>Block reicht über das Dateiende hinaus</translation>
    </message>
    <message>
        <source>bytes after the end block</source>
        <translation>Bytes nach dem Endeblock</translation>
    </message>
    <message>
        <source>end block not zero</source>
        <translation>Endeblock ist nicht null</translation>
    </message>
    <message>
        <source>no data block</source>
        <translation>kein Datenblock</translation>
    </message>
</context>
<context>
    <name>DebugConsole</name>
    <message>
        <source>No parallel port is open.</source>
        <translation>Kein Parallelport geöffnet.</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>&amp;Execute</source>
        <translation>A&amp;usführen</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Release</translation>
    </message>
    <message>
        <source>Deep PD</source>
        <translation>Deep PD</translation>
    </message>
    <message>
        <source>Sector Erase Passed</source>
        <translation>Sector Erase erfolgreich</translation>
    </message>
    <message>
        <source>Sector Erase Failed</source>
        <translation>Sector Erase fehlgeschlagen</translation>
    </message>
    <message>
        <source>Bulk Erase Passed</source>
        <translation>Bulk Erase erfolgreich</translation>
    </message>
    <message>
        <source>Bulk Erase Failed</source>
        <translation>Bulk Erase fehlgeschlagen</translation>
    </message>
    <message>
        <source>Write Enable</source>
        <translation>Write Enable</translation>
    </message>
    <message>
        <source>Write Disable</source>
        <translation>Write Disable</translation>
    </message>
    <message>
        <source>Read ID: Man=%02X MEM_ID=%02X MEM_CAP=%02X</source>
        <translation>Read ID: Man=%02X MEM_ID=%02X MEM_CAP=%02X</translation>
    </message>
    <message>
        <source>Status Register: SRWD:%1d BP2:%1d BP1:%1d BP0:%1d WEL:%1d WIP:%1d</source>
        <translation>Statusregister: SRWD:%1d BP2:%1d BP1:%1d BP0:%1d WEL:%1d WIP:%1d</translation>
    </message>
    <message>
        <source>Write Status Register... DONE!</source>
        <translation>Statusregister schreiben... FERTIG!</translation>
    </message>
    <message>
        <source>Write Status Register... FAILED!</source>
        <translation>Statusregister schreiben... FEHLGESCHLAGEN!</translation>
    </message>
    <message>
        <source>Read Data: Addr=%08X Data=%02X</source>
        <translation>Daten lesen: Addr=%08X Data=%02X</translation>
    </message>
    <message>
        <source>Read Data... FAILED!</source>
        <translation>Daten lesen... FEHLGESCHLAGEN!</translation>
    </message>
    <message>
        <source>Page Program: Addr=%08X Data=%02X</source>
        <translation>Page Program: Addr=%08X Data=%02X</translation>
    </message>
    <message>
        <source>Page Program... FAILED (WRITE DISABLE)!</source>
        <translation>Page Program... FEHLGESCHLAGEN (WRITE DISABLE)!</translation>
    </message>
    <message>
        <source>cmd=%d</source>
        <translation>cmd=%d</translation>
    </message>
    <message>
        <source>Memory Test</source>
        <translation>Speichertest</translation>
    </message>
    <message>
        <source>&amp;Memory Test</source>
        <translation>&amp;Speichertest</translation>
    </message>
    <message>
        <source>Page Program: Failed Len:%d (%d)</source>
        <translation>Page Program: fehlgeschlagen Len:%d (%d)</translation>
    </message>
    <message>
        <source>Verify Program: Failed Len:%d (%d)</source>
        <translation>Programm prüfen: fehlgeschlagen Len:%d (%d)</translation>
    </message>
    <message>
        <source>Verify Program: Off:%X</source>
        <translation>Programm prüfen: Off:%X</translation>
    </message>
    <message>
        <source>Verify Program: Failed Off:%X (%02X:%02X)</source>
        <translation>Programm prüfen: fehlgeschlagen Off:%X (%02X:%02X)</translation>
    </message>
    <message>
        <source>Memory Test Passed!</source>
        <translation>Speichertest bestanden!</translation>
    </message>
    <message>
        <source>Failed to read sector %d (%d:%d)
</source>
        <translation>Sektor %d konnte nicht gelesen werden (%d:%d)
</translation>
    </message>
    <message>
        <source>Failed allocate memory for sector %d!
</source>
        <translation>Kein Speicher für Sektor %d verfügbar!
</translation>
    </message>
    <message>
        <source>%3d  size %08X  header %06X  data %06X  %5uK  %s</source>
        <translation>%3d  Größe %08X  Kopf %06X  Daten %06X  %5uK  %s</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>DebugDialog</name>
    <message>
        <source>Flash Debug</source>
        <translation>Flash-Debug</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Befehle</translation>
    </message>
    <message>
        <source>hex</source>
        <translation>hex</translation>
    </message>
    <message>
        <source>&amp;Address:</source>
        <translation>&amp;Adresse:</translation>
    </message>
    <message>
        <source>&amp;Data:</source>
        <translation>&amp;Daten:</translation>
    </message>
    <message>
        <source>&amp;Execute</source>
        <translation>A&amp;usführen</translation>
    </message>
    <message>
        <source>Clock &amp;Pulse</source>
        <translation>Takt&amp;impuls</translation>
    </message>
    <message>
        <source>&amp;Memory Test</source>
        <translation>&amp;Speichertest</translation>
    </message>
    <message>
        <source>&amp;Flash Map</source>
        <translation>&amp;Flash-Belegung</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>&amp;Leeren</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Signal Trace</source>
        <translation>Signalverlauf</translation>
    </message>
</context>
<context>
    <name>DeviceSession</name>
    <message>
        <source>Marrowpine Update application may not be compatible with current firmware version (%d.%d.x)!
Please update the firmware to version %d.%d.x

If you want to continue, press YES. Otherwise, NO - for exit.</source>
        <translation>Marrowpine Update ist möglicherweise nicht mit der aktuellen Firmware-Version (%d.%d.x) kompatibel!
Bitte aktualisieren Sie die Firmware auf Version %d.%d.x

Um fortzufahren, drücken Sie JA. Andernfalls NEIN zum Beenden.</translation>
    </message>
    <message>
        <source>WARNING: DIP Switch number 4 is set incorrectly.
You can&apos; update project with this setting!

Please verify DIP Switch setting and restart application!</source>
        <translation>WARNUNG: DIP-Schalter 4 ist falsch gesetzt.
Mit dieser Einstellung können Sie kein Projekt schreiben!

Bitte prüfen Sie die DIP-Schalter und starten Sie das Programm neu!</translation>
    </message>
    <message>
        <source>Failed to update flash!</source>
        <translation>Flash konnte nicht aktualisiert werden!</translation>
    </message>
    <message>
        <source>Updated to firmware version %d.%d (Build %4d)!</source>
        <translation>Firmware auf Version %d.%d (Build %4d) aktualisiert!</translation>
    </message>
    <message>
        <source>Failed to update firmware!</source>
        <translation>Firmware konnte nicht aktualisiert werden!</translation>
    </message>
    <message>
        <source>The device is busy with another operation.</source>
        <translation>Das Gerät ist mit einem anderen Vorgang beschäftigt.</translation>
    </message>
    <message>
        <source>The port %s is served by the parallel-port link, which this build does not have.</source>
        <translation>Der Port %s wird über die Parallelport-Verbindung bedient, die dieser Build nicht enthält.</translation>
    </message>
</context>
<context>
    <name>FileFilters</name>
    <message>
        <source>Firmware Files (*.ktv)</source>
        <translation>Firmware-Dateien (*.ktv)</translation>
    </message>
    <message>
        <source>I2C Config Files (*.pcfg)</source>
        <translation>I2C-Konfigurationsdateien (*.pcfg)</translation>
    </message>
    <message>
        <source>SPI Config Files (*.pcfg)</source>
        <translation>SPI-Konfigurationsdateien (*.pcfg)</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>HEX Files (*.hex)</source>
        <translation>HEX-Dateien (*.hex)</translation>
    </message>
    <message>
        <source>XSVF Files (*.xsvf)</source>
        <translation>XSVF-Dateien (*.xsvf)</translation>
    </message>
    <message>
        <source>SVF Files (*.svf)</source>
        <translation>SVF-Dateien (*.svf)</translation>
    </message>
    <message>
        <source>Motorola S-REC Files (*.shex)</source>
        <translation>Motorola-S-Record-Dateien (*.shex)</translation>
    </message>
    <message>
        <source>BIN Files (*.bin)</source>
        <translation>BIN-Dateien (*.bin)</translation>
    </message>
    <message>
        <source>Tarvelon BIN Files (*.tbin)</source>
        <translation>Tarvelon-BIN-Dateien (*.tbin)</translation>
    </message>
    <message>
        <source>Raw Programming Data Files (*.rpd)</source>
        <translation>Raw-Programming-Data-Dateien (*.rpd)</translation>
    </message>
    <message>
        <source>Intel .a43 Files (*.a43)</source>
        <translation>Intel-.a43-Dateien (*.a43)</translation>
    </message>
    <message>
        <source>I2C Files (*.pcfg)</source>
        <translation>I2C-Dateien (*.pcfg)</translation>
    </message>
    <message>
        <source>Marrowpine Project (*.pprj)</source>
        <translation>Marrowpine-Projekt (*.pprj)</translation>
    </message>
</context>
<context>
    <name>FirmwareFile</name>
    <message>
        <source>the line is longer than %zu characters</source>
        <translation>die Zeile ist länger als %zu Zeichen</translation>
    </message>
    <message>
        <source>&apos; at column %zu is not a hex digit</source>
        <translation>&apos; in Spalte %zu ist keine Hex-Ziffer</translation>
    </message>
    <message>
        <source>the byte count %02X does not match the record&apos;s %zu data bytes</source>
        <translation>die Byteanzahl %02X passt nicht zu den %zu Datenbytes des Datensatzes</translation>
    </message>
    <message>
        <source>the checksum is %02X, the record&apos;s bytes need %02X</source>
        <translation>die Prüfsumme ist %02X, die Bytes des Datensatzes erfordern %02X</translation>
    </message>
    <message>
        <source>record type %02X is not one the loader takes</source>
        <translation>Datensatztyp %02X wird vom Loader nicht angenommen</translation>
    </message>
    <message>
        <source>text after the end record of line %zu</source>
        <translation>Text nach dem Endedatensatz in Zeile %zu</translation>
    </message>
    <message>
        <source>Invalid firmware file: line %zu: </source>
        <translation>Ungültige Firmware-Datei: Zeile %zu: </translation>
    </message>
    <message>
        <source>the line does not start with &apos;:&apos;</source>
        <translation>die Zeile beginnt nicht mit &apos;:&apos;</translation>
    </message>
    <message>
        <source>the record is cut short</source>
        <translation>der Datensatz ist abgeschnitten</translation>
    </message>
    <message>
        <source>a data record holds an odd number of bytes</source>
        <translation>ein Datendatensatz enthält eine ungerade Anzahl Bytes</translation>
    </message>
    <message>
        <source>the end record holds data</source>
        <translation>der Endedatensatz enthält Daten</translation>
    </message>
    <message>
        <source>an extended address record needs 2 data bytes</source>
        <translation>ein erweiterter Adressdatensatz braucht 2 Datenbytes</translation>
    </message>
    <message>
        <source>no end record (:00000001FF) follows the last record</source>
        <translation>auf den letzten Datensatz folgt kein Endedatensatz (:00000001FF)</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdate</name>
    <message>
        <source>Failed to open firmware file</source>
        <translation>Firmware-Datei konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Invalid Firmware File Format!
Please verify firmware filename</source>
        <translation>Ungültiges Format der Firmware-Datei!
Bitte prüfen Sie den Dateinamen der Firmware</translation>
    </message>
    <message>
        <source>Invalid Firmware Info Length!
Please verify firmware filename</source>
        <translation>Ungültige Länge der Firmware-Info!
Bitte prüfen Sie den Dateinamen der Firmware</translation>
    </message>
    <message>
        <source>Invalid Firmware File Target!
Please verify firmware filename</source>
        <translation>Ungültiges Ziel der Firmware-Datei!
Bitte prüfen Sie den Dateinamen der Firmware</translation>
    </message>
    <message>
        <source>Invalid Firmware File Format!
The file holds no program data</source>
        <translation>Ungültiges Format der Firmware-Datei!
Die Datei enthält keine Programmdaten</translation>
    </message>
    <message>
        <source>.

Do you want to update firmware now?</source>
        <translation>.

Möchten Sie die Firmware jetzt aktualisieren?</translation>
    </message>
    <message>
        <source>Current firmware version is %d.%d (Build %4d)!
</source>
        <translation>Die aktuelle Firmware-Version ist %d.%d (Build %4d)!
</translation>
    </message>
    <message>
        <source>WARNING: Invalid firmware version!
	   Please verify DIP Switch setting.
</source>
        <translation>WARNUNG: Ungültige Firmware-Version!
	   Bitte prüfen Sie die DIP-Schalter.
</translation>
    </message>
    <message>
        <source>
Do you want to update firmware now?</source>
        <translation>
Möchten Sie die Firmware jetzt aktualisieren?</translation>
    </message>
    <message>
        <source>The device is in its firmware loader: run a firmware update to restore it</source>
        <translation>Das Gerät ist in seinem Firmware-Loader: führen Sie ein Firmware-Update durch, um es wiederherzustellen</translation>
    </message>
</context>
<context>
    <name>FlashOperations</name>
    <message>
        <source>Internal Error: Read data size is too big (%d bytes)!</source>
        <translation>Interner Fehler: Lesedaten sind zu groß (%d Bytes)!</translation>
    </message>
    <message>
        <source>Failed to Compare (off:%lX,len:%lX,total:%lX)</source>
        <translation>Vergleich fehlgeschlagen (off:%lX,len:%lX,total:%lX)</translation>
    </message>
    <message>
        <source>Failed to compary offset %lX (%lX:%lX:%lX), hdr_len=%X, total_len=%lX (%02X:%02X:%02X)</source>
        <translation>Vergleich bei Offset %lX fehlgeschlagen (%lX:%lX:%lX), hdr_len=%X, total_len=%lX (%02X:%02X:%02X)</translation>
    </message>
    <message>
        <source>Flash erase verification failed (off=%lX:%02X)</source>
        <translation>Prüfung des gelöschten Flash fehlgeschlagen (off=%lX:%02X)</translation>
    </message>
    <message>
        <source>Internal Error (%d:%d)</source>
        <translation>Interner Fehler (%d:%d)</translation>
    </message>
    <message>
        <source>Internal Error (data:%p,len:%d)</source>
        <translation>Interner Fehler (data:%p,len:%d)</translation>
    </message>
    <message>
        <source>The header of project %d at 0x%08X lies inside project %d, which takes the flash up to 0x%08X: the device&apos;s project area is damaged</source>
        <translation>Der Kopf von Projekt %d bei 0x%08X liegt innerhalb von Projekt %d, das den Flash bis 0x%08X belegt: der Projektbereich des Geräts ist beschädigt</translation>
    </message>
    <message>
        <source>Project %d at 0x%08X to 0x%08llX lies past the end of the flash (0x%08X): the device&apos;s project area is damaged</source>
        <translation>Projekt %d bei 0x%08X bis 0x%08llX reicht über das Ende des Flash (0x%08X) hinaus: der Projektbereich des Geräts ist beschädigt</translation>
    </message>
    <message>
        <source>Failed to Read data</source>
        <translation>Daten konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>Failed to Read</source>
        <translation>Lesen fehlgeschlagen</translation>
    </message>
    <message>
        <source>Failed to Program</source>
        <translation>Programmieren fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>HeaderSummary</name>
    <message>
        <source>none</source>
        <translation>keiner</translation>
    </message>
    <message>
        <source>%u bytes at 0x%08X</source>
        <translation>%u Bytes bei 0x%08X</translation>
    </message>
    <message>
        <source>, head cut short</source>
        <translation>, Kopf abgeschnitten</translation>
    </message>
    <message>
        <source>: version %u, magic 0x%04X, length %u, family %u, device %u</source>
        <translation>: Version %u, Magic 0x%04X, Länge %u, Familie %u, Gerät %u</translation>
    </message>
    <message>
        <source>%s %s (family %u, device %u)</source>
        <translation>%s %s (Familie %u, Gerät %u)</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>%u, header version %u%s</source>
        <translation>%u, Header-Version %u%s</translation>
    </message>
    <message>
        <source>, last</source>
        <translation>, letztes</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>File list</source>
        <translation>Dateiliste</translation>
    </message>
    <message>
        <source>Data file</source>
        <translation>Datendatei</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>0x%08X-0x%08X, size %u bytes</source>
        <translation>0x%08X-0x%08X, Größe %u Bytes</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Daten</translation>
    </message>
    <message>
        <source>Flags</source>
        <translation>Flags</translation>
    </message>
    <message>
        <source>option %u, verify %u, protect %u, svf %u</source>
        <translation>Option %u, Verify %u, Schutz %u, SVF %u</translation>
    </message>
    <message>
        <source>Target block</source>
        <translation>Zielblock</translation>
    </message>
</context>
<context>
    <name>ListFigures</name>
    <message>
        <source>Project %d does not fit into the flash!</source>
        <translation>Projekt %d passt nicht in den Flash!</translation>
    </message>
    <message>
        <source>(total %ld MByte)</source>
        <translation>(gesamt %ld MByte)</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>Would you like to read contents of Tobrine Device?</source>
        <translation>Möchten Sie den Inhalt des Tobrine-Geräts lesen?</translation>
    </message>
    <message>
        <source> ver %s</source>
        <translation> Ver. %s</translation>
    </message>
    <message>
        <source> ver %s (Firmware ver. %d.%d-%d)</source>
        <translation> Ver. %s (Firmware-Ver. %d.%d-%d)</translation>
    </message>
    <message>
        <source>De&amp;bug</source>
        <translation>Deb&amp;ug</translation>
    </message>
    <message>
        <source>C&amp;lear All</source>
        <translation>&amp;Alle löschen</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Internal Error</source>
        <translation>Interner Fehler</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Tobrine: Update finished</source>
        <translation>Tobrine: Aktualisieren beendet</translation>
    </message>
    <message>
        <source>Tobrine: Verify finished</source>
        <translation>Tobrine: Prüfen beendet</translation>
    </message>
    <message>
        <source>Tobrine: Get Data finished</source>
        <translation>Tobrine: Daten lesen beendet</translation>
    </message>
    <message>
        <source>Tobrine: Erase finished</source>
        <translation>Tobrine: Löschen beendet</translation>
    </message>
    <message>
        <source>Tobrine: Firmware update finished</source>
        <translation>Tobrine: Firmware-Aktualisierung beendet</translation>
    </message>
    <message>
        <source>Tobrine: Operation finished</source>
        <translation>Tobrine: Vorgang beendet</translation>
    </message>
    <message>
        <source>Dropped file not taken now: %s (connect first, or wait until the operation has ended)</source>
        <translation>Abgelegte Datei jetzt nicht übernommen: %s (zuerst verbinden oder warten, bis der Vorgang beendet ist)</translation>
    </message>
    <message>
        <source>Dropped file not taken: %s is not a data, project, firmware or configuration file</source>
        <translation>Abgelegte Datei nicht übernommen: %s ist keine Daten-, Projekt-, Firmware- oder Konfigurationsdatei</translation>
    </message>
    <message>
        <source>Dropped file not taken: the chosen target takes no file like %s</source>
        <translation>Abgelegte Datei nicht übernommen: das gewählte Ziel nimmt keine Datei wie %s</translation>
    </message>
</context>
<context>
    <name>PaneLayout</name>
    <message>
        <source>Data File:</source>
        <translation>Datendatei:</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>I2C Cfg File:</source>
        <translation>I2C-Cfg-Datei:</translation>
    </message>
    <message>
        <source>Device:</source>
        <translation>Gerät:</translation>
    </message>
    <message>
        <source>Chip Family:</source>
        <translation>Chipfamilie:</translation>
    </message>
    <message>
        <source>Device ID:</source>
        <translation>Geräte-ID:</translation>
    </message>
    <message>
        <source>Voltage:</source>
        <translation>Spannung:</translation>
    </message>
    <message>
        <source>Device Select:</source>
        <translation>Geräteauswahl:</translation>
    </message>
    <message>
        <source>Chip Enable</source>
        <translation>Chip Enable</translation>
    </message>
    <message>
        <source>Slave Address</source>
        <translation>Slave-Adresse</translation>
    </message>
    <message>
        <source>Read Lock Reg              (HEX)</source>
        <translation>Lesesperr-Reg.             (HEX)</translation>
    </message>
    <message>
        <source>Write/Erase Lock Reg    (HEX)</source>
        <translation>Schreib/Lösch-Sperr-Reg. (HEX)</translation>
    </message>
    <message>
        <source>System clk, MHz    (Dec)</source>
        <translation>Systemtakt, MHz   (Dez)</translation>
    </message>
    <message>
        <source>.</source>
        <translation>.</translation>
    </message>
    <message>
        <source>Scale    (Dec)</source>
        <translation>Skalierung (Dez)</translation>
    </message>
    <message>
        <source>Erase:</source>
        <translation>Löschen:</translation>
    </message>
    <message>
        <source>Main Memory</source>
        <translation>Hauptspeicher</translation>
    </message>
    <message>
        <source>Info Memory</source>
        <translation>Info-Speicher</translation>
    </message>
    <message>
        <source>Protected Memory</source>
        <translation>Geschützter Speicher</translation>
    </message>
    <message>
        <source>BSL Memory</source>
        <translation>BSL-Speicher</translation>
    </message>
    <message>
        <source>Blank Check</source>
        <translation>Leerprüfung</translation>
    </message>
    <message>
        <source>Bit Swapping</source>
        <translation>Bits vertauschen</translation>
    </message>
    <message>
        <source>Verify Data</source>
        <translation>Daten prüfen</translation>
    </message>
    <message>
        <source>Protect Data</source>
        <translation>Daten schützen</translation>
    </message>
    <message>
        <source>Load to NVM</source>
        <translation>In NVM laden</translation>
    </message>
    <message>
        <source>SPI Cfg File:</source>
        <translation>SPI-Cfg-Datei:</translation>
    </message>
    <message>
        <source>&lt;Custom device&gt;</source>
        <translation>&lt;Eigenes Gerät&gt;</translation>
    </message>
    <message>
        <source>&lt;Select device&gt;</source>
        <translation>&lt;Gerät wählen&gt;</translation>
    </message>
</context>
<context>
    <name>ParallelPort</name>
    <message>
        <source>Cannot open the parallel port %s: %s</source>
        <translation>Der Parallelport %s lässt sich nicht öffnen: %s</translation>
    </message>
    <message>
        <source>Cannot get exclusive use of the parallel port %s: %s</source>
        <translation>Der Parallelport %s lässt sich nicht exklusiv belegen: %s</translation>
    </message>
    <message>
        <source>Cannot claim the parallel port %s: %s</source>
        <translation>Der Parallelport %s lässt sich nicht übernehmen: %s</translation>
    </message>
</context>
<context>
    <name>ParallelSession</name>
    <message>
        <source>No parallel port for the entry %s</source>
        <translation>Kein Parallelport für den Eintrag %s</translation>
    </message>
</context>
<context>
    <name>ParameterEditor</name>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>Schl&amp;ießen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Configuration Parameter</source>
        <translation>Konfigurationsparameter</translation>
    </message>
</context>
<context>
    <name>ProjectDataViews</name>
    <message>
        <source>Compare with file</source>
        <translation>Mit Datei vergleichen</translation>
    </message>
    <message>
        <source>%s holds no project %d.</source>
        <translation>%s enthält kein Projekt %d.</translation>
    </message>
    <message>
        <source>Verify found project %d different at 0x%08X: expected 0x%02X, found 0x%02X.
Open the project&apos;s data at this difference?</source>
        <translation>Prüfen fand Projekt %d bei 0x%08X abweichend: erwartet 0x%02X, gefunden 0x%02X.
Die Daten des Projekts an dieser Stelle öffnen?</translation>
    </message>
    <message>
        <source>The device holds 0x%02X at the marked byte, where the list has 0x%02X. Verify stops at the first difference: to see every one, save the list, read the device with Get Data, and choose &quot;Compare with file...&quot; on the project.</source>
        <translation>Das Gerät enthält 0x%02X am markierten Byte, wo die Liste 0x%02X hat. Prüfen hält beim ersten Unterschied an: Um alle zu sehen, speichern Sie die Liste, lesen das Gerät mit Daten lesen und wählen am Projekt „Mit Datei vergleichen...“.</translation>
    </message>
</context>
<context>
    <name>ProjectFile</name>
    <message>
        <source>Failed to open Marrowpine project file</source>
        <translation>Marrowpine-Projektdatei konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Failed to read Marrowpine project header!</source>
        <translation>Kopf der Marrowpine-Projektdatei konnte nicht gelesen werden!</translation>
    </message>
    <message>
        <source>Failed to update flash!</source>
        <translation>Flash konnte nicht aktualisiert werden!</translation>
    </message>
    <message>
        <source>Invalid Marrowpine project file format!</source>
        <translation>Ungültiges Format der Marrowpine-Projektdatei!</translation>
    </message>
    <message>
        <source>Marrowpine Project file is already exists.
Do you want to overwrite the file?</source>
        <translation>Die Marrowpine-Projektdatei existiert bereits.
Möchten Sie die Datei überschreiben?</translation>
    </message>
    <message>
        <source>Marrowpine project list is empty!
Please create at least one project before using Save command!</source>
        <translation>Die Marrowpine-Projektliste ist leer!
Bitte legen Sie mindestens ein Projekt an, bevor Sie speichern!</translation>
    </message>
</context>
<context>
    <name>ProjectImage</name>
    <message>
        <source>Invalid firmware header version %d
</source>
        <translation>Ungültige Firmware-Header-Version %d
</translation>
    </message>
    <message>
        <source>Can&apos;t allocate memory for project buffer</source>
        <translation>Kein Speicher für den Projektpuffer verfügbar</translation>
    </message>
    <message>
        <source>Internal Error: project %d does not fit its area!</source>
        <translation>Interner Fehler: Projekt %d passt nicht in seinen Bereich!</translation>
    </message>
    <message>
        <source>Invalid project Header format!</source>
        <translation>Ungültiges Format des Projekt-Headers!</translation>
    </message>
    <message>
        <source>Unsupported project header version (0x%02X)!</source>
        <translation>Nicht unterstützte Projekt-Header-Version (0x%02X)!</translation>
    </message>
</context>
<context>
    <name>ProjectList</name>
    <message>
        <source>Please select project to remove!</source>
        <translation>Bitte wählen Sie das zu entfernende Projekt aus!</translation>
    </message>
    <message>
        <source>Internal Error: flash size is negative</source>
        <translation>Interner Fehler: Flash-Größe ist negativ</translation>
    </message>
    <message>
        <source>Invalid project Header format!</source>
        <translation>Ungültiges Format des Projekt-Headers!</translation>
    </message>
    <message>
        <source>Error: Failed to parse project info!</source>
        <translation>Fehler: Projektinformationen konnten nicht ausgewertet werden!</translation>
    </message>
    <message>
        <source>Internal Error: Failed to verify projects!</source>
        <translation>Interner Fehler: Projekte konnten nicht geprüft werden!</translation>
    </message>
    <message>
        <source>Error: Failed to read project info!</source>
        <translation>Fehler: Projektinformationen konnten nicht gelesen werden!</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>QtView</name>
    <message>
        <source>Project %d checksums
</source>
        <translation>Prüfsummen von Projekt %d
</translation>
    </message>
    <message>
        <source>Tobrine Help</source>
        <translation>Tobrine-Hilfe</translation>
    </message>
</context>
<context>
    <name>Result</name>
    <message>
        <source>Error=0x%08X</source>
        <translation>Fehler=0x%08X</translation>
    </message>
</context>
<context>
    <name>SerialPort</name>
    <message>
        <source>cannot open %s: the port is in use by another program</source>
        <translation>%s kann nicht geöffnet werden: der Port wird von einem anderen Programm benutzt</translation>
    </message>
    <message>
        <source>cannot open %s: %s</source>
        <translation>%s kann nicht geöffnet werden: %s</translation>
    </message>
    <message>
        <source> (add your user to the dialout group and log in again, or install a udev rule that gives you access to the device)</source>
        <translation> (nehmen Sie Ihren Benutzer in die Gruppe dialout auf und melden Sie sich neu an, oder installieren Sie eine udev-Regel, die Ihnen Zugriff auf das Gerät gibt)</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>WARNING: Failed to access registry</source>
        <translation>WARNUNG: Zugriff auf die Einstellungen fehlgeschlagen</translation>
    </message>
    <message>
        <source>The stored baud rate 0 is not usable; %u is used instead.</source>
        <translation>Die gespeicherte Baudrate 0 ist nicht verwendbar; stattdessen wird %u verwendet.</translation>
    </message>
</context>
<context>
    <name>StoppedStatus</name>
    <message>
        <source>Update stopped: project %d of %d may be incomplete</source>
        <translation>Update abgebrochen: Projekt %d von %d ist möglicherweise unvollständig</translation>
    </message>
    <message>
        <source>Erase stopped: the device may be partly erased</source>
        <translation>Löschen abgebrochen: das Gerät ist möglicherweise teilweise gelöscht</translation>
    </message>
    <message>
        <source>Firmware update stopped: the device&apos;s firmware may be incomplete</source>
        <translation>Firmware-Update abgebrochen: die Firmware des Geräts ist möglicherweise unvollständig</translation>
    </message>
    <message>
        <source>Verify stopped: the device was not changed</source>
        <translation>Prüfen abgebrochen: das Gerät wurde nicht verändert</translation>
    </message>
    <message>
        <source>Get Data stopped: the project list may be incomplete</source>
        <translation>Daten lesen abgebrochen: die Projektliste ist möglicherweise unvollständig</translation>
    </message>
</context>
<context>
    <name>Strings</name>
    <message>
        <source>&amp;About Marrowpine...</source>
        <translation>&amp;Über Marrowpine...</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>Marrowpine Custom Target Configurator</source>
        <translation>Marrowpine Konfigurator für eigene Ziele</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation>A&amp;ktualisieren</translation>
    </message>
    <message>
        <source>Erasing...</source>
        <translation>Wird gelöscht...</translation>
    </message>
    <message>
        <source>Connecting to Tobrine...</source>
        <translation>Verbindung zu Tobrine wird hergestellt...</translation>
    </message>
    <message>
        <source>Programming succeeded</source>
        <translation>Programmierung erfolgreich</translation>
    </message>
    <message>
        <source>Verifing project %d</source>
        <translation>Projekt %d wird geprüft</translation>
    </message>
    <message>
        <source>Program project %d</source>
        <translation>Projekt %d wird programmiert</translation>
    </message>
    <message>
        <source>Failed to read Tobrine ID</source>
        <translation>Tobrine-ID konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Failed to program</source>
        <translation>Programmierung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Erase in progress...</source>
        <translation>Löschen läuft...</translation>
    </message>
    <message>
        <source>Erase succeeded</source>
        <translation>Löschen erfolgreich</translation>
    </message>
    <message>
        <source>Failed to Erase EEPROM</source>
        <translation>EEPROM konnte nicht gelöscht werden</translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation>&amp;Verbinden</translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation>&amp;Trennen</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>Simulation mode</source>
        <translation>Simulationsmodus</translation>
    </message>
    <message>
        <source>Failed to verify</source>
        <translation>Prüfung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Adding new project...</source>
        <translation>Neues Projekt wird hinzugefügt...</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Removing selected project...</source>
        <translation>Ausgewähltes Projekt wird entfernt...</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>Verification succeeded</source>
        <translation>Prüfung erfolgreich</translation>
    </message>
    <message>
        <source>Failed to update firmware</source>
        <translation>Firmware konnte nicht aktualisiert werden</translation>
    </message>
    <message>
        <source>New firmware &lt;%s&gt; is loaded</source>
        <translation>Neue Firmware &lt;%s&gt; ist geladen</translation>
    </message>
    <message>
        <source>Reading project %d</source>
        <translation>Projekt %d wird gelesen</translation>
    </message>
    <message>
        <source>Simulation</source>
        <translation>Simulation</translation>
    </message>
    <message>
        <source>Updating firmware %s... Please wait</source>
        <translation>Firmware %s wird aktualisiert... Bitte warten</translation>
    </message>
    <message>
        <source>Get project data is finished</source>
        <translation>Projektdaten vollständig gelesen</translation>
    </message>
    <message>
        <source>Reading firmware version ...</source>
        <translation>Firmware-Version wird gelesen ...</translation>
    </message>
    <message>
        <source>Invalid firmware format</source>
        <translation>Ungültiges Firmware-Format</translation>
    </message>
    <message>
        <source>Failed to receive ACK</source>
        <translation>Kein ACK empfangen</translation>
    </message>
    <message>
        <source>Failed to send firmware line</source>
        <translation>Firmware-Zeile konnte nicht gesendet werden</translation>
    </message>
    <message>
        <source>Failed to establish connection (Error=0x%08X)</source>
        <translation>Verbindung konnte nicht hergestellt werden (Fehler=0x%08X)</translation>
    </message>
    <message>
        <source>Failed to execute Erase command (Error=0x%08X)</source>
        <translation>Befehl Löschen fehlgeschlagen (Fehler=0x%08X)</translation>
    </message>
    <message>
        <source>Failed to verify Erase command (Error=0x%08X)</source>
        <translation>Befehl Löschen nicht bestätigt (Fehler=0x%08X)</translation>
    </message>
    <message>
        <source>Failed to execute Update command (Error=0x%08X)</source>
        <translation>Befehl Aktualisieren fehlgeschlagen (Fehler=0x%08X)</translation>
    </message>
    <message>
        <source>Failed to execute Get Data command (Error=0x%08X)</source>
        <translation>Befehl Daten lesen fehlgeschlagen (Fehler=0x%08X)</translation>
    </message>
    <message>
        <source>Tarvelon Marrowpine Update</source>
        <translation>Tarvelon Marrowpine Update</translation>
    </message>
    <message>
        <source>Project       Target         Interface       Size     File list</source>
        <translation>Projekt       Ziel           Schnittstelle   Größe    Dateiliste</translation>
    </message>
    <message>
        <source>Project       Target         Device Name       Size     File list</source>
        <translation>Projekt       Ziel           Gerätename        Größe    Dateiliste</translation>
    </message>
    <message>
        <source>Failed to update firmware (Error=0x%08X)</source>
        <translation>Firmware konnte nicht aktualisiert werden (Fehler=0x%08X)</translation>
    </message>
</context>
<context>
    <name>Targets</name>
    <message>
        <source>Failed to allocate memory for AT17XXX config data</source>
        <translation>Kein Speicher für die AT17XXX-Konfigurationsdaten verfügbar</translation>
    </message>
    <message>
        <source>a configuration block must be %zu bytes</source>
        <translation>ein Konfigurationsblock muss %zu Bytes lang sein</translation>
    </message>
    <message>
        <source>Please specify Target file name</source>
        <translation>Bitte geben Sie den Namen der Zieldatei an</translation>
    </message>
    <message>
        <source>Failed to open file %s</source>
        <translation>Datei %s konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Invalid %s Target Custom config file format v%d (size:%d:%d)!</source>
        <translation>Ungültiges Format der %s-Zielkonfigurationsdatei v%d (size:%d:%d)!</translation>
    </message>
    <message>
        <source>Unsupported I2C configuration file version!</source>
        <translation>Nicht unterstützte Version der I2C-Konfigurationsdatei!</translation>
    </message>
    <message>
        <source>Unsupported SPI configuration file version!</source>
        <translation>Nicht unterstützte Version der SPI-Konfigurationsdatei!</translation>
    </message>
    <message>
        <source>Invalid SPI Target Custom config file format v1 (size)!</source>
        <translation>Ungültiges Format der SPI-Zielkonfigurationsdatei v1 (size)!</translation>
    </message>
    <message>
        <source>Failed to allocate memory for custom target configuration V2!</source>
        <translation>Kein Speicher für die eigene Zielkonfiguration V2 verfügbar!</translation>
    </message>
    <message>
        <source>Invalid Slave Address &quot;%s&quot;: two hex digits expected!</source>
        <translation>Ungültige Slave-Adresse „%s“: zwei Hex-Ziffern erwartet!</translation>
    </message>
    <message>
        <source>Failed to allocate memory for MicroChip target data</source>
        <translation>Kein Speicher für die MicroChip-Zieldaten verfügbar</translation>
    </message>
    <message>
        <source>Failed to allocate memory for Silbas target data</source>
        <translation>Kein Speicher für die Silabs-Zieldaten verfügbar</translation>
    </message>
    <message>
        <source>Invalid %s value &quot;%s&quot;: two hex digits expected!</source>
        <translation>Ungültiger Wert für %s „%s“: zwei Hex-Ziffern erwartet!</translation>
    </message>
    <message>
        <source>System clk value &quot;%s&quot; is negative: enter a clock of 0 MHz or more!</source>
        <translation>Systemtakt „%s“ ist negativ: geben Sie einen Takt von 0 MHz oder mehr ein!</translation>
    </message>
    <message>
        <source>Invalid System clk value &quot;%s&quot;: a whole number of MHz from 0 to 511 expected!</source>
        <translation>Ungültiger Systemtakt „%s“: eine ganze Zahl MHz von 0 bis 511 erwartet!</translation>
    </message>
    <message>
        <source>Invalid Scale value &quot;%s&quot;: one digit expected!</source>
        <translation>Ungültige Skalierung „%s“: eine Ziffer erwartet!</translation>
    </message>
    <message>
        <source>Failed to allocate memory for SPI custom target configuration V2!</source>
        <translation>Kein Speicher für die eigene SPI-Zielkonfiguration V2 verfügbar!</translation>
    </message>
    <message>
        <source>Invalid Target Custom config file format (%s)!</source>
        <translation>Ungültiges Format der Zielkonfigurationsdatei (%s)!</translation>
    </message>
    <message>
        <source>Failed to create I2C custom config!</source>
        <translation>Eigene I2C-Konfiguration konnte nicht erstellt werden!</translation>
    </message>
    <message>
        <source>Failed to create SPI custom config!</source>
        <translation>Eigene SPI-Konfiguration konnte nicht erstellt werden!</translation>
    </message>
    <message>
        <source>Failed to create Microchip custom config</source>
        <translation>Eigene Microchip-Konfiguration konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>Failed to create Silicon Labs C8051Fxxx custom config</source>
        <translation>Eigene Silicon-Labs-C8051Fxxx-Konfiguration konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>Failed to create Silicon Labs C8051Fxxx JTAG custom config</source>
        <translation>Eigene Silicon-Labs-C8051Fxxx-JTAG-Konfiguration konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>Failed to create Silicon Labs C8051Fxxx C2 custom config</source>
        <translation>Eigene Silicon-Labs-C8051Fxxx-C2-Konfiguration konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>Failed to create Exar custom configuration!</source>
        <translation>Eigene Exar-Konfiguration konnte nicht erstellt werden!</translation>
    </message>
    <message>
        <source>Failed to create TI custom configuration!</source>
        <translation>Eigene TI-Konfiguration konnte nicht erstellt werden!</translation>
    </message>
    <message>
        <source>Access to Flash Memory is not enabled!</source>
        <translation>Zugriff auf den Flash-Speicher ist nicht freigegeben!</translation>
    </message>
    <message>
        <source>Access to Info A segment is not enabled!</source>
        <translation>Zugriff auf Info-Segment A ist nicht freigegeben!</translation>
    </message>
    <message>
        <source>Access to Info B segment is not enabled!</source>
        <translation>Zugriff auf Info-Segment B ist nicht freigegeben!</translation>
    </message>
    <message>
        <source>Access to Info C segment is not enabled!</source>
        <translation>Zugriff auf Info-Segment C ist nicht freigegeben!</translation>
    </message>
    <message>
        <source>Access to Info D segment is not enabled!</source>
        <translation>Zugriff auf Info-Segment D ist nicht freigegeben!</translation>
    </message>
    <message>
        <source>Failed to allocate memory for TI target data</source>
        <translation>Kein Speicher für die TI-Zieldaten verfügbar</translation>
    </message>
    <message>
        <source>Unsupported TI MSP430 part number!</source>
        <translation>Nicht unterstützte TI-MSP430-Teilenummer!</translation>
    </message>
</context>
<context>
    <name>TimeLeft</name>
    <message>
        <source>%s left</source>
        <translation>noch %s</translation>
    </message>
</context>
<context>
    <name>Worker</name>
    <message>
        <source>Failed to allocate temp memory!</source>
        <translation>Kein temporärer Speicher verfügbar!</translation>
    </message>
    <message>
        <source>Operation failed: </source>
        <translation>Vorgang fehlgeschlagen: </translation>
    </message>
</context>
<context>
    <name>tobrine::app::qt::AboutBox</name>
    <message>
        <source>About Marrowpine Update</source>
        <translation>Über Marrowpine Update</translation>
    </message>
    <message>
        <source>Marrowpine Update Version:</source>
        <translation>Version von Marrowpine Update:</translation>
    </message>
    <message>
        <source>Marrowpine Firmware Version:</source>
        <translation>Version der Marrowpine-Firmware:</translation>
    </message>
</context>
<context>
    <name>tobrine::app::qt::MainWindow</name>
    <message>
        <source>Port Control</source>
        <translation>Port-Steuerung</translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation>&amp;Verbinden</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <source>Project #:</source>
        <translation>Projekt-Nr.:</translation>
    </message>
    <message>
        <source>Descri&amp;ption:</source>
        <translation>&amp;Beschreibung:</translation>
    </message>
    <message>
        <source>&amp;Target device:</source>
        <translation>&amp;Zielgerät:</translation>
    </message>
    <message>
        <source>&amp;Interface:</source>
        <translation>Sch&amp;nittstelle:</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>Steuerung</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation>A&amp;ktualisieren</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>&amp;Verify</source>
        <translation>&amp;Prüfen</translation>
    </message>
    <message>
        <source>C&amp;lear All</source>
        <translation>&amp;Alle löschen</translation>
    </message>
    <message>
        <source>&amp;Get Data</source>
        <translation>&amp;Daten lesen</translation>
    </message>
    <message>
        <source>&amp;Open Project</source>
        <translation>Projekt ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Save Project</source>
        <translation>Projekt &amp;speichern</translation>
    </message>
    <message>
        <source>&amp;FW Update</source>
        <translation>F&amp;W-Update</translation>
    </message>
    <message>
        <source>Clos&amp;e</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Hi&amp;lfe</translation>
    </message>
    <message>
        <source>Memory used:</source>
        <translation>Speicher belegt:</translation>
    </message>
    <message>
        <source>No recent projects</source>
        <translation>Keine zuletzt geöffneten Projekte</translation>
    </message>
    <message>
        <source>Recent projects</source>
        <translation>Zuletzt geöffnete Projekte</translation>
    </message>
</context>
<context>
    <name>tobrine::config_tool::qt::CTobrineConfigDlg</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>Schl&amp;ießen</translation>
    </message>
    <message>
        <source>&amp;Target device:</source>
        <translation>&amp;Zielgerät:</translation>
    </message>
    <message>
        <source>&amp;Interface:</source>
        <translation>Schni&amp;ttstelle:</translation>
    </message>
    <message>
        <source>Config &amp;file:</source>
        <translation>Konfigurations&amp;datei:</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <source>&amp;Export Configuration...</source>
        <translation>Konfiguration &amp;exportieren...</translation>
    </message>
    <message>
        <source>&amp;About TobrineConfig...</source>
        <translation>Ü&amp;ber TobrineConfig...</translation>
    </message>
    <message>
        <source>TobrineConfig Help</source>
        <translation>TobrineConfig-Hilfe</translation>
    </message>
    <message>
        <source>About TobrineConfig</source>
        <translation>Über TobrineConfig</translation>
    </message>
    <message>
        <source>&lt;b&gt;TobrineConfig&lt;/b&gt;&lt;br&gt;Version %1&lt;br&gt;&lt;br&gt;%2</source>
        <translation>&lt;b&gt;TobrineConfig&lt;/b&gt;&lt;br&gt;Version %1&lt;br&gt;&lt;br&gt;%2</translation>
    </message>
    <message>
        <source>Custom target configurations for I2C EEPROMs and SPI flashes.</source>
        <translation>Eigene Zielkonfigurationen für I2C-EEPROMs und SPI-Flash-Bausteine.</translation>
    </message>
</context>
<context>
    <name>tobrine::config_tool::qt::CTobrineParam</name>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
</context>
<context>
    <name>tobrine::dataview::qt::DataViewWindow</name>
    <message>
        <source>Compare project %1</source>
        <translation>Projekt %1 vergleichen</translation>
    </message>
    <message>
        <source>Project %1 data</source>
        <translation>Daten von Projekt %1</translation>
    </message>
    <message>
        <source>&amp;Go to:</source>
        <translation>&amp;Gehe zu:</translation>
    </message>
    <message>
        <source>address (hex)</source>
        <translation>Adresse (hex)</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>S&amp;uchen:</translation>
    </message>
    <message>
        <source>DE AD BE EF</source>
        <translation>DE AD BE EF</translation>
    </message>
    <message>
        <source>Hex bytes</source>
        <translation>Hex-Bytes</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Find &amp;next</source>
        <translation>&amp;Nächstes suchen</translation>
    </message>
    <message>
        <source>Find &amp;previous</source>
        <translation>&amp;Vorheriges suchen</translation>
    </message>
    <message>
        <source>&amp;Copy as hex</source>
        <translation>Als Hex &amp;kopieren</translation>
    </message>
    <message>
        <source>Previous difference</source>
        <translation>Vorheriger Unterschied</translation>
    </message>
    <message>
        <source>Next difference</source>
        <translation>Nächster Unterschied</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>%1 differing ranges, %2 bytes differ (%3 bytes against %4)</source>
        <translation>%1 abweichende Bereiche, %2 Bytes verschieden (%3 Bytes gegen %4)</translation>
    </message>
    <message>
        <source>%1 is not an address of this project</source>
        <translation>%1 ist keine Adresse dieses Projekts</translation>
    </message>
    <message>
        <source>Type hex bytes such as DE AD BE EF, or choose Text</source>
        <translation>Geben Sie Hex-Bytes wie DE AD BE EF ein oder wählen Sie Text</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>No more differences</source>
        <translation>Keine weiteren Unterschiede</translation>
    </message>
    <message>
        <source>Difference %1 of %2</source>
        <translation>Unterschied %1 von %2</translation>
    </message>
</context>
<context>
    <name>tobrine::dataview::qt::HexTableModel</name>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>tobrine::dataview::qt::ProjectDataViews</name>
    <message>
        <source>View data</source>
        <translation>Daten anzeigen</translation>
    </message>
    <message>
        <source>Compare with file...</source>
        <translation>Mit Datei vergleichen...</translation>
    </message>
    <message>
        <source>Project list</source>
        <translation>Projektliste</translation>
    </message>
</context>
</TS>
