#pragma once
// The lines of the operator-services check list: "code - description" for each service,
// ticked when the sale already carries that code, and read back into services at OK.
#include <QtCore/QString>

#include <memory>

class TColServicosTim;
class TServicoTim;

QString LinhaServico(const TServicoTim& servico);
// Code from the line's first six characters, description from its tenth on.
std::unique_ptr<TServicoTim> ServicoDaLinha(const QString& linha);
// True when the sale's list holds the code the line starts with; no list ticks nothing.
bool ServicoEscolhido(const QString& linha, const TColServicosTim* escolhidos);
