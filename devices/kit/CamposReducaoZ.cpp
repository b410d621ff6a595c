#include "devices/kit/CamposReducaoZ.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/classDadosReducaoZ.h"
#include "devices/kit/RespostaBiblioteca.h"

QString CampoReducaoZ(const TBufferResposta& resposta, int de, int ate)
{
    QString trecho;
    if (!resposta.Trecho(de, ate, trecho))
        throw ErroConversao(QStringLiteral("Resposta da última redução Z incompleta (posições %1 a %2).")
                                .arg(de)
                                .arg(ate)
                                .toStdString());
    return trecho;
}

double ValorReducaoZ(const TBufferResposta& resposta, int de, int ate)
{
    const QString digitos = CampoReducaoZ(resposta, de, ate);
    double valor = 0;
    if (!TentaLeDecimaisImplicitos(digitos, 2, valor))
        throw ErroConversao((QStringLiteral("Valor inválido na última redução Z: \"") + digitos + u'"').toStdString());
    return valor;
}

void AdicionaAliquotaReducaoZ(TColAliquota& lista, const QString& codigo, double valor, int sequencia)
{
    if (valor <= 0)
        return;
    auto a = std::make_unique<TAliquota>();
    a->SetCodigo(codigo);
    a->SetValor(valor);
    a->SetSequencia(sequencia);
    lista.Adiciona(std::move(a));
}

QSet<int> IndicesAliquotasIss(const QString& lista)
{
    const QString texto = lista.trimmed();
    QSet<int> iss;
    for (qsizetype i = 0; i + 2 <= texto.size(); i += 3) {
        bool ok = false;
        const int n = texto.mid(i, 2).toInt(&ok);
        if (ok)
            iss.insert(n);
    }
    return iss;
}
