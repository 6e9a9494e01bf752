// Key table, keyed coding and column binding of the profession record.
#include "Classes/Manager/Account/ATUserProfessionItem.h"

#include "foundation/KeyedArchive.h"

const JsonMapper<ATUserProfessionItem>& ATUserProfessionItem::keyTable() {
    static const JsonMapper<ATUserProfessionItem> table{
        {&ATUserProfessionItem::mId, {"id"}},           {&ATUserProfessionItem::uid, {"uid"}},
        {&ATUserProfessionItem::roleFid, {"role_fid"}}, {&ATUserProfessionItem::roleId, {"role_id"}},
        {&ATUserProfessionItem::ctime, {"ctime"}},      {&ATUserProfessionItem::isdel, {"isdel"}},
    };
    return table;
}

void ATUserProfessionItem::encodeWithCoder(KeyedArchiver& coder) const {
    coder.encode("mId", mId);
    coder.encode("uid", uid);
    coder.encode("roleFid", roleFid);
    coder.encode("roleId", roleId);
    coder.encode("ctime", ctime);
    coder.encode("isdel", isdel);
}

std::optional<ATUserProfessionItem> ATUserProfessionItem::initWithCoder(const KeyedUnarchiver& coder) {
    ATUserProfessionItem item;
    item.mId = coder.decodeString("mId");
    item.uid = coder.decodeString("uid");
    item.roleFid = coder.decodeString("roleFid");
    item.roleId = coder.decodeString("roleId");
    item.ctime = coder.decodeString("ctime");
    item.isdel = coder.decodeString("isdel");
    return item;
}

const orm::Binding<ATUserProfessionItem>& ATUserProfessionItem::binding() {
    static const auto b = orm::Binding<ATUserProfessionItem>()
                              .column("mId", &ATUserProfessionItem::mId)
                              .primaryKey()
                              .column("uid", &ATUserProfessionItem::uid)
                              .column("roleFid", &ATUserProfessionItem::roleFid)
                              .column("roleId", &ATUserProfessionItem::roleId)
                              .column("ctime", &ATUserProfessionItem::ctime)
                              .column("isdel", &ATUserProfessionItem::isdel);
    return b;
}
