<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AddProject</name>
    <message>
        <source>Please specify project number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please specify project file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data file name is too long!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target config file name is too long!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to load target configuration (Error=0x%08X)!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please specify Target file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to load data file (Error=0x%08X)!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are enough memory to store the new project (%ld:%ld:%ld)!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConfigDialog</name>
    <message>
        <source>&lt;Select Target&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;Select Interface&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal Error 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal Error 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration opened (%d bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration saved (%d bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to modify configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to export configuration</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConfigEntry</name>
    <message>
        <source>Invalid I2C value!
Please try again!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid SPI value!
Please try again!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid value (too big)... Retry!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I2C configuration value is empty!
Try again or click Close button.</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConfigParameters</name>
    <message>
        <source>Device name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total flash memory size (bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of bits in a flash address (bits)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of address bytes (1/2/3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash page size (bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I2C control code (hex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For all EEPROM device the value must be A.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I2C control code mask (hex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For all EEPROM device the value must be F.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I2C control code shift (bits)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For all EEPROM device the value must be 4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I2C device address (hex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I2C device address mask (hex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If device address mask is zero, device doesn&apos;t use any device address bits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I2C device address shift (bits)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I2C upper address bits mask (hex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I2C upper address bits mask in device address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I2C upper address bits shift (bits)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I2C upper address bits shift in device address (bits)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I2C I/O noactive (hex) (not used)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I2C not used byte value (idle) (hex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clock frequency (kHz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clock high time (tHigh) (ns)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clock low time (tLow) (ns)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start condition hold time (tHD_STA) (ns)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start condition setup time (tSU_STA) (ns)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data input hold time (tHD_DAT) (ns)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data input setup time (tSU_DAT) (ns)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop condition setup time (tSU_STO) (ns)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bus free time (tBuf) (ns)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write cycle time (tWR) (ms)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Identification value (hex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Identification size (bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The number of ID bytes to read and compare (max 4 bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash Size (bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The size of the flash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Program size (bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Program size (up to 0xFFF)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sector Erase size (bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sector Erase size (up to 0xFFFFFFFF)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPI Mode (1 byte, hex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CKE:0 - output data changes on transition from Idle clock state to active clock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPI clock frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write Enable command (hex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Identification command (hex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Status Register command (hex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready bit mask (hex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready bit mask inside Status Register used to determine when chip is ready/busy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Data command (hex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program Page command (hex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sector Erase command (hex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bulk Erase command (hex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Program timeout (ms)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bulk Erase timeout (sec)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sector Erase timeout (sec)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Bulk Erase command (1-yes/0-no)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select between Bulk Erase or Sector Erase. Note: Make sure to set the SE bit mask bits on all used sectors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of Erase Sectors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sector Erase bit mask</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase up to 256 individual Sectors by setting corresponding bits</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Configuration</name>
    <message>
        <source>Failed to open I2C config file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid I2C Config File (id)!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid I2C Config File (targetdev)!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid I2C Config File (iftype)!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid I2C Config length!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsupport I2C Custom target configuration version!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to open SPI config file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid SPI Config File (id)!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid SPI Config File (targetdev)!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid SPI Config File (iftype)!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid SPI Config length!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsuported SPI Header Version!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to open file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Convert</name>
    <message>
        <source>Failed to open and convert file %s to TARVELON binary format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data file %s is empty!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to convert HEX file!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to load data (Error=0x%08X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t allocate memory for DATA file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to open file %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t allocate memory for flash data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t copy all data to local buffer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR: JBC file CRC mismatched: %04X (%04X)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR: JBC file CRC offset %08X lies outside the file (%zu bytes)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR: JBC file is too short to hold its CRC offset (%zu bytes)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid TARVELON binary file %s (%s at offset 0x%zX)!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Internal Data file format!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data file is too big!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HEX file has incorrect address access (Addr=%08X Len=%d - Volatile memory)!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HEX file has incorrect address access (Addr=%08X Len=%d)!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HEX file has incorrect address access (Addr=%08X Len=%d - non-Volatile memory)!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intenal Error (Err=%08X)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DebugConsole</name>
    <message>
        <source>No parallel port is open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Execute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Release</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deep PD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sector Erase Passed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sector Erase Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bulk Erase Passed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bulk Erase Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write Enable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write Disable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read ID: Man=%02X MEM_ID=%02X MEM_CAP=%02X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status Register: SRWD:%1d BP2:%1d BP1:%1d BP0:%1d WEL:%1d WIP:%1d</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write Status Register... DONE!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write Status Register... FAILED!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Data: Addr=%08X Data=%02X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Data... FAILED!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Program: Addr=%08X Data=%02X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Program... FAILED (WRITE DISABLE)!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cmd=%d</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Memory Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Program: Failed Len:%d (%d)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify Program: Failed Len:%d (%d)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify Program: Off:%X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify Program: Failed Off:%X (%02X:%02X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory Test Passed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read sector %d (%d:%d)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed allocate memory for sector %d!
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%3d  size %08X  header %06X  data %06X  %5uK  %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DebugDialog</name>
    <message>
        <source>Flash Debug</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Data:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Execute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clock &amp;Pulse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Memory Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Flash Map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signal Trace</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceSession</name>
    <message>
        <source>Marrowpine Update application may not be compatible with current firmware version (%d.%d.x)!
Please update the firmware to version %d.%d.x

If you want to continue, press YES. Otherwise, NO - for exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WARNING: DIP Switch number 4 is set incorrectly.
You can&apos; update project with this setting!

Please verify DIP Switch setting and restart application!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to update flash!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updated to firmware version %d.%d (Build %4d)!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to update firmware!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device is busy with another operation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The port %s is served by the parallel-port link, which this build does not have.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileFilters</name>
    <message>
        <source>Firmware Files (*.ktv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I2C Config Files (*.pcfg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPI Config Files (*.pcfg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HEX Files (*.hex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XSVF Files (*.xsvf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SVF Files (*.svf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motorola S-REC Files (*.shex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BIN Files (*.bin)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tarvelon BIN Files (*.tbin)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raw Programming Data Files (*.rpd)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intel .a43 Files (*.a43)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I2C Files (*.pcfg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marrowpine Project (*.pprj)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirmwareFile</name>
    <message>
        <source>the line is longer than %zu characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos; at column %zu is not a hex digit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the byte count %02X does not match the record&apos;s %zu data bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the checksum is %02X, the record&apos;s bytes need %02X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>record type %02X is not one the loader takes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>text after the end record of line %zu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid firmware file: line %zu: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirmwareUpdate</name>
    <message>
        <source>Failed to open firmware file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Firmware File Format!
Please verify firmware filename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Firmware Info Length!
Please verify firmware filename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Firmware File Target!
Please verify firmware filename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Firmware File Format!
The file holds no program data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>.

Do you want to update firmware now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current firmware version is %d.%d (Build %4d)!
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WARNING: Invalid firmware version!
	   Please verify DIP Switch setting.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Do you want to update firmware now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device is in its firmware loader: run a firmware update to restore it</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HeaderSummary</name>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%u bytes at 0x%08X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, head cut short</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: version %u, magic 0x%04X, length %u, family %u, device %u</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%s %s (family %u, device %u)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%u, header version %u%s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, last</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Area</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0x%08X-0x%08X, size %u bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flags</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>option %u, verify %u, protect %u, svf %u</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target block</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListFigures</name>
    <message>
        <source>Project %d does not fit into the flash!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(total %ld MByte)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>Would you like to read contents of Tobrine Device?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> ver %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> ver %s (Firmware ver. %d.%d-%d)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>De&amp;bug</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PaneLayout</name>
    <message>
        <source>Data File:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I2C Cfg File:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chip Family:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device ID:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voltage:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Select:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chip Enable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slave Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Lock Reg              (HEX)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write/Erase Lock Reg    (HEX)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System clk, MHz    (Dec)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scale    (Dec)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main Memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Info Memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protected Memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BSL Memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blank Check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bit Swapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protect Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load to NVM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPI Cfg File:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParameterEditor</name>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProjectDataViews</name>
    <message>
        <source>Compare with file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%s holds no project %d.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProjectFile</name>
    <message>
        <source>Failed to open Marrowpine project file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read Marrowpine project header!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to update flash!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Marrowpine project file format!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marrowpine Project file is already exists.
Do you want to overwrite the file?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProjectImage</name>
    <message>
        <source>Invalid firmware header version %d
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t allocate memory for project buffer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal Error: project %d does not fit its area!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid project Header format!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsupported project header version (0x%02X)!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProjectList</name>
    <message>
        <source>Please select project to remove!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal Error: flash size is negative</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid project Header format!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: Failed to parse project info!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal Error: Failed to verify projects!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: Failed to read project info!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>All Files (*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QtView</name>
    <message>
        <source>Project %d checksums
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tobrine Help</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Result</name>
    <message>
        <source>Error=0x%08X</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>WARNING: Failed to access registry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The stored baud rate 0 is not usable; %u is used instead.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StoppedStatus</name>
    <message>
        <source>Update stopped: project %d of %d may be incomplete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase stopped: the device may be partly erased</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware update stopped: the device&apos;s firmware may be incomplete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify stopped: the device was not changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get Data stopped: the project list may be incomplete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Strings</name>
    <message>
        <source>&amp;About Marrowpine...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marrowpine Custom Target Configurator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erasing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting to Tobrine...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programming succeeded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verifing project %d</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program project %d</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read Tobrine ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase in progress...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase succeeded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to Erase EEPROM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simulation mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to verify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adding new project...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing selected project...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verification succeeded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to update firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New firmware &lt;%s&gt; is loaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading project %d</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simulation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updating firmware %s... Please wait</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get project data is finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading firmware version ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid firmware format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to receive ACK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to send firmware line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to establish connection (Error=0x%08X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to execute Erase command (Error=0x%08X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to verify Erase command (Error=0x%08X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to execute Update command (Error=0x%08X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to execute Get Data command (Error=0x%08X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tarvelon Marrowpine Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project       Target         Interface       Size     File list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project       Target         Device Name       Size     File list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to update firmware (Error=0x%08X)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Worker</name>
    <message>
        <source>Failed to allocate temp memory!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tobrine::app::qt::AboutBox</name>
    <message>
        <source>About Marrowpine Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marrowpine Update Version:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marrowpine Firmware Version:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tobrine::app::qt::MainWindow</name>
    <message>
        <source>Port Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project #:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Descri&amp;ption:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Target device:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Interface:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Controls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Verify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Get Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;FW Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clos&amp;e</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory used:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tobrine::config_tool::qt::CTobrineConfigDlg</name>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Target device:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Interface:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Config &amp;file:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export Configuration...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About TobrineConfig...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TobrineConfig Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About TobrineConfig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;TobrineConfig&lt;/b&gt;&lt;br&gt;Version %1&lt;br&gt;&lt;br&gt;%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom target configurations for I2C EEPROMs and SPI flashes.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tobrine::config_tool::qt::CTobrineParam</name>
    <message>
        <source>&amp;Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tobrine::dataview::qt::DataViewWindow</name>
    <message>
        <source>Compare project %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project %1 data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Go to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>address (hex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DE AD BE EF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hex bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find &amp;next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find &amp;previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy as hex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous difference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next difference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 differing ranges, %2 bytes differ (%3 bytes against %4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not an address of this project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type hex bytes such as DE AD BE EF, or choose Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No more differences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Difference %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tobrine::dataview::qt::HexTableModel</name>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tobrine::dataview::qt::ProjectDataViews</name>
    <message>
        <source>View data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare with file...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project list</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
