#pragma once
// XML documents read and written straight from disk. The files are opened through the Windows path
// translation and handed to TinyXML as open files: TinyXML's own opening would take a Windows name
// as a host name. Never from a pack.

class TiXmlDocument;

// False when the file cannot be opened or does not parse.
bool LoadXmlFile(TiXmlDocument& document, const char* windowsPath);
// Writes the document as text, replacing the file; false when it cannot be opened or written.
bool SaveXmlFile(const TiXmlDocument& document, const char* windowsPath);
