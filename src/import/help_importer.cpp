// help_importer.cpp: construction of the importer object.
#include "import/help_importer.h"

namespace pshelp {

CHelpImporter::CHelpImporter()
    : m_HelpFontFace(u"Arial"),
      m_HelpFontSize(10),
      m_AboutFontFace(u"Courier New"),
      m_AboutFontSize(10),
      m_RightIndent(10),
      m_LeftIndent(20) {}

}  // namespace pshelp
