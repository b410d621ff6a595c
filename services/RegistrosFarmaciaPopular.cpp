/*
 * Writes the fixed-column request records and reads the reply in two stages. LeResposta turns the
 * lines into a RespostaLida without touching the sale, and AplicaItens then copies the authorised
 * amounts to the sale's products. The caller has to look at valida between the two, because
 * AplicaItens takes the items as they are given.
 */
#include "services/RegistrosFarmaciaPopular.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/LogPassos.h"
#include "core/registros/classProduto.h"

namespace farmaciapopular {

namespace {

// Left-aligned, filled with blanks, cut at the width.
QString Esquerda(const QString& texto, int largura)
{
    // Both steps are needed: leftJustified fills but does not cut, and a field over its width
    // would shift every column after it.
    return texto.left(largura).leftJustified(largura, QLatin1Char(' '));
}

// Right-aligned, filled with blanks on the left, the last characters kept.
QString Direita(const QString& texto, int largura)
{
    // Keeps the end of a long text, where Esquerda keeps the start: at width 5, "12" becomes "
    // 12" and "123456" becomes "23456".
    return texto.rightJustified(largura, QLatin1Char(' ')).right(largura);
}

// Columns are 1-based as the outside program's layout gives them.
QString Colunas(const QString& linha, int inicio, int largura)
{
    return linha.mid(inicio - 1, largura);
}

QString Invalida(int numeroLinha, const QString& motivo)
{
    return QStringLiteral("A resposta do programa Farmácia Popular é inválida (linha %1): ").arg(numeroLinha) + motivo
           + QLatin1Char('.');
}

// Follows from the columns read below: 49 + 20 - 1 = 68. The patient's name starts at 69 and is
// not required, so a shorter line gives a cut or empty name.
constexpr int kFimAutorizacao = 68; // the authorisation number ends there
// 113 + 10 - 1 = 122, the last column LeItem reads.
constexpr int kFimItem = 122;       // the patient's share ends there

bool LeItem(const QString& linha, ItemAutorizado& item, QString& motivo)
{
    if (linha.size() < kFimItem) {
        motivo = QStringLiteral("registro 04 incompleto");
        return false;
    }
    item.referencia = Colunas(linha, 3, 20).trimmed();
    // Each entry points into item, so the loop stores the values directly. On a bad number the
    // earlier ones are already written, and the caller must drop the item.
    const struct {
        int inicio;
        int largura;
        double* valor;
    } campos[] = {{83, 5, &item.quantidade}, {103, 10, &item.ministerio}, {113, 10, &item.paciente}};
    for (const auto& c : campos) {
        const QString texto = Colunas(linha, c.inicio, c.largura);
        if (!LeNumeroResposta(texto, *c.valor)) {
            motivo = QStringLiteral("número \"") + texto.trimmed() + QStringLiteral("\" no registro 04");
            return false;
        }
    }
    return true;
}

} // namespace

QString RegistroCabecalho(const QString& dataReceita, const QString& cpfPaciente, const QString& uf,
                          const QString& crmMedico)
{
    // The CRM goes before the UF, although the parameters come the other way round: the CRM takes
    // columns 27 to 46 and the UF 47 and 48.
    return QStringLiteral("01") + Esquerda(dataReceita, 10) + Esquerda(cpfPaciente, 14) + Esquerda(crmMedico, 20)
           + Esquerda(uf.toUpper(), 2);
}

QString RegistroItem(const QString& referencia, const QString& descricao, const QString& posologia,
                     const QString& quantidade, const QString& totalItem, const QString& reservado)
{
    return QStringLiteral("02") + Esquerda(referencia, 20) + Esquerda(descricao, 50) + Direita(posologia, 5)
           + Direita(quantidade, 5) + Direita(totalItem, 10) + Esquerda(reservado, 5);
}

QString RegistroCupom(const QString& cupom)
{
    return QStringLiteral("05") + cupom;
}

bool LeNumeroResposta(const QString& campo, double& valor)
{
    QString texto = campo.trimmed();
    // A point is taken as a thousands mark wherever it stands: "1.234,56" is read as 1234.56.
    texto.remove(QLatin1Char('.'));
    return TentaLeNumeroBr(texto, valor);
}

RespostaLida LeResposta(const QStringList& linhas)
{
    RespostaLida r;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& linha = linhas[i];
        const QString tipo = linha.left(2);
        if (tipo == QLatin1String("06")) {
            r.valida = false;
            r.temErro = true;
            r.mensagem = Colunas(linha, 3, 200).trimmed();
            // Items from earlier lines are dropped, so an error record late in the reply leaves
            // nothing to apply.
            r.itens.clear();
            return r;
        }
        if (tipo == QLatin1String("03")) {
            if (linha.size() < kFimAutorizacao) {
                r.valida = false;
                r.mensagem = Invalida(i + 1, QStringLiteral("registro 03 incompleto"));
                return r;
            }
            r.numeroAutorizacao = Colunas(linha, 49, 20).trimmed();
            r.nomePaciente = Colunas(linha, 69, 30).trimmed();
        } else if (tipo == QLatin1String("04")) {
            ItemAutorizado item;
            QString motivo;
            if (!LeItem(linha, item, motivo)) {
                // temErro stays false here, which tells a reply that could not be read from one in
                // which the program reported an error.
                r.valida = false;
                r.mensagem = Invalida(i + 1, motivo);
                r.itens.clear();
                return r;
            }
            r.itens.push_back(item);
        }
    }
    return r;
}

int AplicaItens(const std::vector<ItemAutorizado>& itens, TColProdutos& fila)
{
    int aplicados = 0;
    for (const ItemAutorizado& a : itens) {
        TProduto* alvo = nullptr;
        for (int i = 0; i < fila.NumeroItens() && !alvo; ++i) {
            TProduto* p = fila.GetItem(i);
            // The sale's reference is trimmed because LeItem trimmed the reply's, which comes
            // filled with blanks to 20 characters. Cancelled items are passed over, so a later one
            // with the same reference can be chosen.
            if (p->GetFarmaciaPopular() && !p->GetCancelado() && p->GetReferencia().trimmed() == a.referencia)
                alvo = p;
        }
        if (!alvo) {
            EscreveLog(QStringLiteral("Farmácia Popular: produto autorizado ") + a.referencia
                       + QStringLiteral(" não está na venda; ignorado"));
            continue;
        }
        alvo->SetQtdeAutorizadaFP(float(a.quantidade));
        alvo->SetVlrMinisterioFP(float(a.ministerio));
        alvo->SetVlrPacienteFP(float(a.paciente));
        // What the programme pays is the Ministry's share.
        alvo->SetVlrAutorizadoFP(float(a.ministerio));
        ++aplicados;
    }
    return aplicados;
}

} // namespace farmaciapopular
