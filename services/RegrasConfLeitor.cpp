/*
 * Builds and stores the layout that tells where a bank's cheque line holds the account. Le keeps
 * the line, Ajusta moves a window over it, and Confirma derives the layout from the kept line and
 * the account it is given. A line therefore has to be read before either of them is used.
 */
#include "services/RegrasConfLeitor.h"

#include "core/config/Contexto.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classConfLeitor.h"

QString NomeBancoLido(const QString& banco)
{
    QString nome;
    DmPdvFisc()->BuscaBanco(banco, nome);
    return nome.trimmed().isEmpty() ? QStringLiteral("Banco não cadastrado") : nome;
}

cmc7::TResultado TRegrasConfLeitor::Le(const QString& texto)
{
    cmc7::TResultado r = cmc7::Le(texto);
    // A line that does not read leaves the previous line and window as they were; only Limpa drops
    // them without a new line.
    if (r.situacao == cmc7::Situacao::Lida) {
        linha_ = r.leitura.linha;
        janela_ = cmc7::TJanelaConta{};
    }
    return r;
}

void TRegrasConfLeitor::Limpa()
{
    linha_.clear();
    janela_ = cmc7::TJanelaConta{};
}

QString TRegrasConfLeitor::Ajusta(cmc7::Botao botao)
{
    janela_ = cmc7::Ajusta(janela_, botao);
    return cmc7::ContaNaJanela(linha_, janela_, botao);
}

QString TRegrasConfLeitor::TextoContaNaoDigito(const QString& conta)
{
    return QStringLiteral("A conta \"%1\" contém \"%2\", que não é dígito, e não pode ser gravada assim. Ajuste-a "
                          "pelos botões de \"Config. da Conta\" para que fique só com os dígitos da conta e "
                          "confirme novamente.")
        .arg(conta.trimmed(), QString(cmc7::NaoDigito(conta.trimmed())));
}

TRegrasConfLeitor::TConfirmacao TRegrasConfLeitor::Confirma(const QString& banco, const QString& agencia,
                                                            const QString& numero, const QString& conta) const
{
    for (const QString* campo : {&banco, &agencia, &numero, &conta}) {
        if (campo->trimmed().isEmpty())
            return {};
    }
    if (!cmc7::NaoDigito(conta.trimmed()).isNull())
        return {false, TextoContaNaoDigito(conta)};
    TConfLeitor leiaute = cmc7::LeiauteDaConta(banco, linha_, conta);
    TConfLeitor existente;
    DmPdvFisc()->BuscaConfLeitor(banco, existente);
    // A bank code still blank after the lookup means the bank has no layout yet, which decides
    // between inserting and updating and avoids a second insert for the same bank.
    if (existente.GetBanco().trimmed().isEmpty())
        DmPdvFisc()->InsereConfLeitor(leiaute);
    else
        DmPdvFisc()->AtualizaConfLeitor(leiaute);
    return {true, {}};
}
