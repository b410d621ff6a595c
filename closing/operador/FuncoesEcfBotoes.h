#pragma once
// Which functions the functions menu offers, from the coupon state, the settings and the
// printer driver's flags. Free of widgets: the menu applies the answer to its buttons by
// their names.
#include <QtCore/QHash>
#include <QtCore/QString>
#include <functional>

class TParamsEcf;
class TZuvImp;

struct EstadoFuncoesEcf {
    bool cupomAberto = false;
    // The coupon the printer closed whose closing the database has not recorded yet (empty
    // when none): open for the books, closed on paper, so nothing is cancelled of its items.
    QString cupomNaoGravado;
    bool pedidoImportado = false;
    bool orcamentoImportado = false;
    bool semAutenticacao = false;        // the printer cannot authenticate
    bool sintegraPelaImpressora = false; // the printer writes the Sintegra file
    // Functions whose dialog or routine another part of the till provides answer here
    // whether it is present; a missing one keeps its button disabled.
    std::function<bool(const QString& botao)> destinoDisponivel;
};

// What the driver of the printer in use says it cannot do or does by itself.
void LeRecursosImpressora(EstadoFuncoesEcf& estado, const TZuvImp& ecf);

struct EstadoBotao {
    bool visivel = true;
    bool habilitado = true;
};

// By component name: the buttons, plus the labels and tabs that hide with their group
// ("LabelImportacao", "TabImportacao", "LSintegra", "TabSintegra", "LbFarmaciaPopular",
// "TabFarmaciaPopular", "TabAbastVendidos").
QHash<QString, EstadoBotao> ConfiguraBotoes(const EstadoFuncoesEcf& estado, const TParamsEcf& params);

// The functions whose target another part of the till provides, by button name.
bool DependeDeDestino(const QString& botao);

// Why the Z reduction and the cash documents are greyed, as the menu shows it; empty while
// they are offered.
QString MotivoFuncoesIndisponiveis(const EstadoFuncoesEcf& estado);
