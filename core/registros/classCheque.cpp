/*
 * Sorts cheques into at sight and pre-dated from their two dates, keeps the same cheque from being
 * listed twice and totals each kind. Both date setters end in CalculaTipo, so the kind follows the
 * dates in whichever order they are set.
 */
#include "core/registros/classCheque.h"

#include "core/config/Mensagem.h"

void TCheque::SetDtEmissao(const QString& data)
{
    m_DtEmissao = data;
    CalculaTipo();
}

void TCheque::SetDtEntrada(const QString& data)
{
    m_DtEntrada = data;
    CalculaTipo();
}

void TCheque::CalculaTipo()
{
    const QString formato = QStringLiteral("dd/MM/yyyy");
    const QDate emissao = QDate::fromString(m_DtEmissao, formato);
    const QDate entrada = QDate::fromString(m_DtEntrada, formato);
    // Until both dates parse the kind is "XX", and such a cheque enters neither total. Entry on
    // the 11th for an issue on the 10th is pre-dated; the same day or earlier is at sight.
    if (!emissao.isValid() || !entrada.isValid())
        m_Tipo = QString::fromLatin1(Invalido);
    else
        m_Tipo = QString::fromLatin1(entrada > emissao ? Predatado : AVista);
}

bool TCheque::MesmoCheque(const TCheque& outro) const
{
    return GetBanco() == outro.GetBanco() && GetAgencia() == outro.GetAgencia() && GetConta() == outro.GetConta()
           && GetNumCheque() == outro.GetNumCheque();
}

bool TColCheques::Adiciona(std::unique_ptr<TCheque> cheque)
{
    // Compared before the move below, which empties the pointer.
    if (Primeiro([&](const TCheque& c) { return c.MesmoCheque(*cheque); })) {
        MostraMensagem(QStringLiteral("Cheque já Informado!"), mtInformacao, mbOk);
        return false;
    }
    Add(std::move(cheque));
    return true;
}

double TColCheques::TotalAVista() const
{
    return Soma([](const TCheque& c) { return c.GetTipo() == QLatin1String(TCheque::AVista) ? c.GetValor() : 0.0; });
}

double TColCheques::TotalPredatado() const
{
    return Soma([](const TCheque& c) { return c.GetTipo() == QLatin1String(TCheque::Predatado) ? c.GetValor() : 0.0; });
}

int TColCheques::TotalLinhasTef() const
{
    qsizetype linhas = 0;
    for (const auto& cheque : *this)
        linhas += cheque->GetLinhasConsulta().size();
    return static_cast<int>(linhas);
}
