<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>FleetFile</name>
    <message>
        <source>%1: cannot read the fleet file: %2</source>
        <translation>%1：无法读取机组清单文件：%2</translation>
    </message>
    <message>
        <source>the set %1 has no port</source>
        <translation>机组 %1 没有端口</translation>
    </message>
    <message>
        <source>the set %1 has no model (K or UE)</source>
        <translation>机组 %1 没有型号（K 或 UE）</translation>
    </message>
    <message>
        <source>'%1' is neither a group nor a key</source>
        <translation>“%1”既不是组也不是键</translation>
    </message>
    <message>
        <source>'%1' cannot name a set: use letters, digits, - and _</source>
        <translation>“%1”不能作为机组名称：请使用字母、数字、- 和 _</translation>
    </message>
    <message>
        <source>the set %1 is named twice (first on line %2)</source>
        <translation>机组 %1 重复命名（首次在第 %2 行）</translation>
    </message>
    <message>
        <source>the key %1 stands before the first set's group</source>
        <translation>键 %1 位于第一个机组的组之前</translation>
    </message>
    <message>
        <source>the key %1 is given twice in the set %2 (first on line %3)</source>
        <translation>键 %1 在机组 %2 中出现两次（首次在第 %3 行）</translation>
    </message>
    <message>
        <source>the port is empty</source>
        <translation>端口为空</translation>
    </message>
    <message>
        <source>the address must be a whole number from 1 to 254, not '%1'</source>
        <translation>地址必须是 1 到 254 的整数，而不是“%1”</translation>
    </message>
    <message>
        <source>the model must be K or UE, not '%1'</source>
        <translation>型号必须是 K 或 UE，而不是“%1”</translation>
    </message>
    <message>
        <source>the interval must be a number of seconds from 0.2 to 3600, not '%1'</source>
        <translation>间隔必须是 0.2 到 3600 秒之间的数，而不是“%1”</translation>
    </message>
    <message>
        <source>%1: no sets: give each set a group such as [north-1] with its port</source>
        <translation>%1：没有机组：请为每个机组写一个组（如 [north-1]）及其端口</translation>
    </message>
    <message>
        <source>the set %1 reaches %2 as %3, the set %4 (line %5) as %6: a port has one framing</source>
        <translation>机组 %1 以 %3 方式连接 %2，机组 %4（第 %5 行）以 %6 方式连接：一个端口只能有一种帧格式</translation>
    </message>
    <message>
        <source>the sets %1 (line %2) and %3 both poll module %4 on %5</source>
        <translation>机组 %1（第 %2 行）和 %3 都在轮询 %5 上的模块 %4</translation>
    </message>
    <message>
        <source>unknown key '%1' (a set has port, address, model, interval and writes)</source>
        <translation>未知的键“%1”（机组的键有 port、address、model、interval 和 writes）</translation>
    </message>
    <message>
        <source>writes must be broadcast or module, not '%1'</source>
        <translation>writes 必须是 broadcast 或 module，而不是“%1”</translation>
    </message>
    <message>
        <source>the set %1 sends writes on %2 to %3, the set %4 (line %5) to %6: a line has one way</source>
        <translation>机组 %1 在 %2 上把写入发往%3，机组 %4（第 %5 行）发往%6：一条线只能有一种方式</translation>
    </message>
    <message>
        <source>the module</source>
        <translation>模块地址</translation>
    </message>
    <message>
        <source>slave 0</source>
        <translation>从站 0</translation>
    </message>
    <message>
        <source>%1: cannot read the fleet file: it is not a regular file</source>
        <translation>%1：无法读取机组清单文件：它不是普通文件</translation>
    </message>
    <message>
        <source>%1: is %2 bytes; a fleet file has at most %3</source>
        <translation>%1：大小为 %2 字节；机组清单文件最多 %3 字节</translation>
    </message>
    <message>
        <source>%1: is larger than %2 bytes, the most a fleet file has</source>
        <translation>%1：大于 %2 字节，超过机组清单文件的上限</translation>
    </message>
    <message>
        <source>%1: is not a text file (it holds NUL bytes)</source>
        <translation>%1：不是文本文件（含有 NUL 字节）</translation>
    </message>
    <message>
        <source>the sets %1 (line %2) and %3 would have one id elsewhere (%4): names that differ only in case or in - and _ cannot tell sets apart</source>
        <translation>机组 %1（第 %2 行）和 %3 在其他系统中的标识相同（%4）：仅大小写或 - 与 _ 不同的名称无法区分机组</translation>
    </message>
    <message>
        <source>%1: %2 more problems not shown</source>
        <translation>%1：另有 %2 个问题未显示</translation>
    </message>
</context>
</TS>