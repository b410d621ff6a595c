#pragma once
// Cheques received (and given as change) in a sale.
#include "core/config/ListaPropria.h"
#include "core/config/Propriedade.h"

#include <QtCore/QStringList>

class TCheque {
public:
    static constexpr const char* AVista = "A VISTA";
    static constexpr const char* Predatado = "PREDATADO";
    static constexpr const char* Invalido = "XX";

    // Dates are "dd/mm/yyyy" texts; each setter recomputes the kind.
    void SetDtEmissao(const QString& data);
    void SetDtEntrada(const QString& data);
    const QString& GetDtEmissao() const { return m_DtEmissao; }
    const QString& GetDtEntrada() const { return m_DtEntrada; }
    const QString& GetTipo() const { return m_Tipo; }
    QString GetCnpjCpf() const { return m_CnpjCpf.left(14); }
    void SetCnpjCpf(const QString& v) { m_CnpjCpf = v; }

    PROPRIEDADE(QString, Cliente)
    PROPRIEDADE(QString, Banco) // the bank's code
    PROPRIEDADE(QString, NomeBanco)
    PROPRIEDADE(QString, Telefone)
    PROPRIEDADE(QString, NumAutorizacao)
    PROPRIEDADE(QString, Agencia)
    PROPRIEDADE(QString, Conta)
    PROPRIEDADE(QString, NumCheque)
    // Check digits of the agency, the account and the number; the register keeps each
    // joined to its field ("1234" and "5" as "12345").
    PROPRIEDADE(QString, DigAgencia)
    PROPRIEDADE(QString, DigConta)
    PROPRIEDADE(QString, DigCheque)
    PROPRIEDADE(double, Valor)
    PROPRIEDADE(QString, Cmc7)
    PROPRIEDADE(QStringList, LinhasConsulta) // receipt of the cheque consultation
    // What the credit bureau's consultation needs beyond the typed cheque, and what it
    // answers: the service asked for and the protocol of its reply.
    PROPRIEDADE(QString, TipoPessoa)  // "F" or "J"
    PROPRIEDADE(QString, DtConta)     // account opening, "dd/mm/yyyy"
    PROPRIEDADE(QString, Compensacao) // CMC7 characters 11-13
    PROPRIEDADE(QString, ServicoCDL)
    PROPRIEDADE(QString, ProtocoloCDL)
    // The register's flags of a cheque received earlier: returned by the bank, and posted
    // to the back office ("S" or "N").
    PROPRIEDADE(QString, Devolvido)
    PROPRIEDADE(QString, Lancado)

public:
    // Same bank, agency, account and number.
    bool MesmoCheque(const TCheque& outro) const;

private:
    void CalculaTipo();

    QString m_DtEmissao;
    QString m_DtEntrada;
    QString m_CnpjCpf;
    QString m_Tipo;
};

class TColCheques : public TListaPropria<TCheque> {
public:
    // Refuses a cheque already listed ("Cheque já Informado!"); the refused one is freed.
    bool Adiciona(std::unique_ptr<TCheque> cheque);
    TCheque* GetCheque(int indice) const { return GetItem(indice); }
    void Exclui(int indice) { Remove(indice); }
    double TotalAVista() const;
    double TotalPredatado() const;
    int TotalLinhasTef() const;
};
