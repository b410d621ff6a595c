#pragma once
// A payment form of the printer's list (FORMAPAGTOECF) as the closing keeps it: its
// description, the price table it sells at and the means it allows. The freight-letter
// permission is never read, so a chosen form refuses freight letters.
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class TFormaPagto;

// `campo` answers a column of the row by its name.
std::unique_ptr<TFormaPagto> FormaPagtoDaLinha(const std::function<QVariant(const QString&)>& campo);
