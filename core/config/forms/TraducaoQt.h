#pragma once
// Qt's own windows (the file dialog of a report saved to disk, the print dialog, the input
// box's buttons) carry texts of their own. They speak the till's Portuguese whatever
// language the machine is set to, as every other window of the till does.
#include <QtCore/QTranslator>

#include <memory>

// Qt's Brazilian Portuguese, installed in the application; null when the machine lacks the
// translation files (Qt's windows then stay in English, as standard error says).
std::unique_ptr<QTranslator> InstalaTraducaoQt();
