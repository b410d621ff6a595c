/*
 * Reads the authoriser's reply fields by code and reports the first one that is absent or
 * malformed. The readers log and show the message themselves, so a caller that gets false or no
 * value has only to stop. A product list or a receipt comes back whole or not at all.
 */
#include "services/RetornoNovartis.h"

#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"

namespace {

void Invalida(const QString& texto)
{
    const QString mensagem = QStringLiteral("Resposta inválida do autorizador TrnCentre: campo ") + texto;
    EscreveLog(mensagem);
    MostraMensagem(mensagem, mtAlerta);
}

} // namespace

// valor changes only when the field is present; present but empty counts as read.
bool LeCampoNovartis(const TDadosMensagem& retorno, const QString& codigo, QString& valor)
{
    if (!retorno.Tem(codigo)) {
        Invalida(codigo + QStringLiteral(" ausente."));
        return false;
    }
    valor = retorno.Valor(codigo);
    return true;
}

void CampoInvalidoNovartis(const QString& codigo)
{
    Invalida(codigo + QStringLiteral(" inválido."));
}

bool LeInteiroNovartis(const TDadosMensagem& retorno, const QString& codigo, int& valor)
{
    QString texto;
    if (!LeCampoNovartis(retorno, codigo, texto))
        return false;
    texto = texto.trimmed();
    bool ok = true;
    // A blank field counts as 0. Text such as "12,50" or a number beyond the range of int fails
    // the conversion and is reported.
    valor = texto.isEmpty() ? 0 : texto.toInt(&ok);
    if (!ok)
        CampoInvalidoNovartis(codigo);
    return ok;
}

std::optional<TDadosProdutoNovartis> LeProdutoNovartis(const TDadosMensagem& retorno, int n)
{
    TDadosProdutoNovartis linha;
    int preco = 0, beneficio = 0, cliente = 0, desconto = 0;
    // The chain stops at the first bad field, so one product raises one message at most.
    const bool ok = LeCampoNovartis(retorno, CodigoItem("902", n), linha.Ean)
                    && LeInteiroNovartis(retorno, CodigoItem("905", n), linha.QtdeAutorizada)
                    && LeInteiroNovartis(retorno, CodigoItem("910", n), preco)
                    && LeInteiroNovartis(retorno, CodigoItem("911", n), beneficio)
                    && LeInteiroNovartis(retorno, CodigoItem("912", n), cliente)
                    && LeInteiroNovartis(retorno, CodigoItem("909", n), desconto)
                    && LeInteiroNovartis(retorno, CodigoItem("919", n), linha.CodResposta);
    if (!ok)
        return std::nullopt;
    linha.Ean = linha.Ean.trimmed();
    // Amounts come as whole cents: 1990 becomes 19.90.
    linha.PrecoUnitario = preco / 100.0;
    linha.PrecoBeneficio = beneficio / 100.0;
    linha.ValorCliente = cliente / 100.0;
    linha.DescontoConcedido = desconto / 100.0;
    return linha;
}

std::optional<std::vector<TDadosProdutoNovartis>> LeProdutosNovartis(const TDadosMensagem& retorno, int quantidade)
{
    std::vector<TDadosProdutoNovartis> linhas;
    for (int n = 0; n < quantidade; ++n) {
        std::optional<TDadosProdutoNovartis> linha = LeProdutoNovartis(retorno, n);
        // One bad product discards the rows already read. A quantity of 0 gives an empty list,
        // which is not a failure.
        if (!linha)
            return std::nullopt;
        linhas.push_back(*linha);
    }
    return linhas;
}

std::optional<QStringList> LeComprovanteNovartis(const TDadosMensagem& retorno)
{
    QStringList linhas;
    // Asked here first because LeInteiroNovartis would report the missing count, while a reply
    // without a receipt is accepted and gives an empty list.
    if (!retorno.Tem(QStringLiteral("028-000")))
        return linhas;
    int quantidade = 0;
    if (!LeInteiroNovartis(retorno, QStringLiteral("028-000"), quantidade))
        return std::nullopt;
    for (int n = 0; n < quantidade; ++n) {
        QString linha;
        if (!LeCampoNovartis(retorno, CodigoItem("029", n), linha))
            return std::nullopt;
        linhas << linha;
    }
    return linhas;
}
