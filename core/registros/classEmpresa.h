/*
 * Carries three identities as plain texts: the company, a branch and the program's maker. The
 * first two are filled field by field through setters, while the maker's is fixed when the object
 * is built and has only getters.
 */
#pragma once
// The company and branch identity, and the identity of the program's maker.
#include "core/config/Propriedade.h"
#include "core/config/classParamEcfIni.h"

class TEmpresa {
    PROPRIEDADE(QString, CodEmpresa)
    PROPRIEDADE(QString, NomeEmpresa)
    PROPRIEDADE(QString, RazaoSocial)
    PROPRIEDADE(QString, CGC)
    PROPRIEDADE(QString, InscEst)
    PROPRIEDADE(QString, Endereco)
    PROPRIEDADE(QString, Numero)
    PROPRIEDADE(QString, Bairro)
    PROPRIEDADE(QString, Cidade)
    PROPRIEDADE(QString, Estado)
    PROPRIEDADE(QString, Cep)
    PROPRIEDADE(QString, inscmunicipal)
    PROPRIEDADE(QString, CodMunicipio)
    PROPRIEDADE(QString, Fone)
    PROPRIEDADE(QString, Email)
    PROPRIEDADE(QString, Contador)
    PROPRIEDADE(QString, CrcContador)
};

class TFilial {
    PROPRIEDADE(QString, CGC)
    PROPRIEDADE(QString, InscEst)
    PROPRIEDADE(QString, InscMunicipal)
    PROPRIEDADE(QString, RazaoSocial)
};

// Printed in the PAF reports and files. The maker's identity comes from [DADOSAPLICATIVO]
// (RAZAOSOCIAL, CNPJ, INSCESTADUAL, INSCMUNICIPAL, NOMECOMERCIAL).
class TDadosSoftwareHouse {
public:
    // The five texts are copied, so the parameters need not outlive this object, and a later
    // change to them does not show here; build a new object to pick it up.
    explicit TDadosSoftwareHouse(const TParamDadosAplicativo& aplicativo)
        : m_RazaoSocial(aplicativo.RAZAOSOCIAL), m_Cnpj(aplicativo.CNPJ), m_InscEstadual(aplicativo.INSCESTADUAL),
          m_InscMunicipal(aplicativo.INSCMUNICIPAL), m_NomeAplicativo(aplicativo.NOMECOMERCIAL)
    {
    }

    // These getters return references into the object, so a caller that keeps the text longer than
    // the object must copy it.
    const QString& GetRazaoSocial() const { return m_RazaoSocial; }
    const QString& GetCnpj() const { return m_Cnpj; }
    const QString& GetInscEstadual() const { return m_InscEstadual; }
    const QString& GetInscMunicipal() const { return m_InscMunicipal; }
    const QString& GetNomeAplicativo() const { return m_NomeAplicativo; }

private:
    QString m_RazaoSocial;
    QString m_Cnpj;
    QString m_InscEstadual;
    QString m_InscMunicipal;
    QString m_NomeAplicativo;
};
